#pragma once

// A visit by its clock times: the small box that takes a start and an end,
// shows the minutes, the band and the time-of-day addition they give for
// the kind chosen in the form, and hands the form those choices. Each
// window draws the box from this model and its layout.

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/SearchConditions.h"
#include "form/FormDescription.h"
#include "form/FormState.h"

namespace form {

namespace times {

// The words of the box, of the menu item that opens it and of the page's button.
inline constexpr std::string_view Title = "時刻から入力";
inline constexpr std::string_view Item = "時刻から入力…";
inline constexpr std::string_view Keys = "Ctrl+T";
inline constexpr std::string_view Button = "時刻から入力";
inline constexpr std::string_view StartCaption = "開始時刻：";
inline constexpr std::string_view EndCaption = "終了時刻：";
inline constexpr std::string_view MinutesCaption = "サービス提供時間：";
inline constexpr std::string_view BandCaption = "時間区分：";
inline constexpr std::string_view AdditionCaption = "時間帯加算：";
inline constexpr std::string_view ChooseKindFirst = "先にサービス内容を選んでください。";
inline constexpr std::string_view NoAddition = "なし";

// Where each part of the box stands in its client area, at 96 DPI.
struct BoxLayout {
    int width, height;  // the client area
    Rect startCaption, start;
    Rect endCaption, end;
    Rect forms;  // the forms a time may take
    Rect minutesCaption, minutes;
    Rect bandCaption, band;
    Rect additionCaption, addition;
    Rect message;  // a problem, or the note to check
    Rect ok, cancel;
};
const BoxLayout& Layout();

}  // namespace times

// What the box shows now.
struct TimePicture {
    std::string start, end;  // as typed
    std::string forms;       // the forms a time may take
    std::string minutes;     // "70 分"; "" until both times are valid
    std::string bandCaption; // the list the band is of
    std::string band;
    std::string addition;
    std::string message;
    bool canAccept = false;
    bool operator==(const TimePicture&) const = default;
};

class TimeEntry {
public:
    // `form`: the choices in the form when the box opens.
    explicit TimeEntry(TSearchConditions form, RegionalSeparators separators = {});

    void SetStart(std::string_view text);
    void SetEnd(std::string_view text);

    TimePicture Picture() const { return picture_; }
    // The form's choices with what the times give, for Enter; none while
    // the times give nothing.
    std::optional<TSearchConditions> Chosen() const { return chosen_; }
    // What a screen reader user hears now: what the times give once both
    // are valid; a problem as it was when it arose, so that it is heard
    // when its kind changes, not again at each key while it stands.
    std::string Spoken() const { return spoken_; }

private:
    enum class Note { None, ChooseKind, Problem, Answer };
    void Update();
    void Settle(Note note, int problem, std::string said, bool always = false);

    TSearchConditions form_;
    RegionalSeparators separators_;
    std::string start_, end_;
    TimePicture picture_;
    std::optional<TSearchConditions> chosen_;
    Note note_ = Note::None;
    int problem_ = 0;
    std::string spoken_;
};

}  // namespace form

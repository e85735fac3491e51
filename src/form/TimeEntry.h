#pragma once

// A visit by its clock times: the small box that takes a start and an end,
// shows the minutes, the band and the time-of-day addition they give for
// the kind chosen in the form, and hands the form those choices. Each
// window draws the box from this model and its description.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/SearchConditions.h"
#include "form/BoxDescription.h"
#include "form/FormDescription.h"
#include "form/TimeWords.h"
#include "form/FormState.h"

namespace form {

namespace times {

// Where each part of the box stands, by name, from its description.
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

// The box drawn by every window: the time entry behind its description.
class TimesBox : public ChoiceBox {
public:
    explicit TimesBox(TSearchConditions form, RegionalSeparators separators = {})
        : entry_(std::move(form), std::move(separators))
        , said_(entry_.Spoken())
    {
    }
    const BoxDescription& Description() const override;
    BoxState State() const override;
    void Typed(std::size_t part, std::string_view text) override;
    std::optional<TSearchConditions> Chosen() const override { return entry_.Chosen(); }
    const TimeEntry& Entry() const { return entry_; }

private:
    TimeEntry entry_;
    // What the times give is heard once both are valid; a problem only
    // when it changes, not at every key.
    std::string said_;
    std::size_t utterance_ = 0;
};

}  // namespace form

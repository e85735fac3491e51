#pragma once

// From a code on a bill back to its visit: the small box that takes a
// six-digit code, shows the code's name and units and every set of window
// choices that gives it, and hands the chosen set to the form. Each window
// draws the box from this model and its description; it decides nothing of its own.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/SearchConditions.h"
#include "form/BoxDescription.h"
#include "form/FormDescription.h"
#include "form/FinderWords.h"
#include "form/FormState.h"

namespace form {

namespace finder {

// Where each part of the box stands, by name, from its description.
struct BoxLayout {
    int width, height;  // the client area
    Rect codeCaption, code;
    Rect nameCaption, name;
    Rect unitsCaption, units;
    Rect choicesCaption, choices;
    Rect message;
    Rect ok, cancel;
};
const BoxLayout& Layout();

}  // namespace finder

// What the box shows now.
struct FinderPicture {
    std::string code;   // the digits typed
    std::string name;   // "" until six digits name a code
    std::string units;  // grouped as the window groups them; "" for none
    std::vector<std::string> choices;  // each set in the window's own words
    int selection = -1;
    std::string message;  // no such code, or an addition-only code
    bool canAccept = false;
    bool operator==(const FinderPicture&) const = default;
};

class CodeFinder {
public:
    explicit CodeFinder(RegionalSeparators separators = {});

    // What the user typed or pasted: its digits (ASCII or full-width) are
    // kept, the first six of them; anything else is dropped. Six digits
    // look the code up at once.
    void SetText(std::string_view text);
    // A set of choices picked in the list; -1 for none.
    void Select(int index);

    const std::string& Text() const { return digits_; }
    FinderPicture Picture() const;
    // The set the form is filled with on Enter: the one picked, else the
    // first; none for an unknown code or one no choice gives.
    std::optional<TSearchConditions> Chosen() const;
    // What a screen reader user hears once six digits are in ("" before).
    std::string Spoken() const;

private:
    RegionalSeparators separators_;
    std::string digits_;
    bool looked_ = false;  // six digits in and looked up
    bool found_ = false;
    std::string name_;
    std::string units_;
    std::vector<TSearchConditions> choices_;
    std::vector<std::string> described_;
    int selection_ = -1;
};

// The box drawn by every window: the code finder behind its description.
class FinderBox : public ChoiceBox {
public:
    explicit FinderBox(RegionalSeparators separators = {})
        : finder_(std::move(separators))
    {
    }
    const BoxDescription& Description() const override;
    BoxState State() const override;
    void Typed(std::size_t part, std::string_view text) override;
    void Picked(std::size_t part, int index) override;
    std::optional<TSearchConditions> Chosen() const override { return finder_.Chosen(); }
    const CodeFinder& Finder() const { return finder_; }

private:
    CodeFinder finder_;
    std::size_t utterance_ = 0;
};

}  // namespace form

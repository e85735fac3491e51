#pragma once

// The window's small boxes as data, as the main window is: each box's parts
// by name, kind, place, text and reader's name, in their order of creation
// (which is their tab order too), and what each part shows now as a list
// of part states a box's model gives. Every front end has one builder that
// makes any box from its description and draws any state; a new box is a
// description here and a model.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/SearchConditions.h"
#include "form/FormDescription.h"

namespace form {

enum class BoxId { CodeFinder, TimeEntry, MonthFile };

enum class PartKind {
    Caption,   // the words before a part, which a reader names that part after (without the colon)
    Edit,      // a one-line box the user types into
    Field,     // a one-line read-only text without a frame, out of the tab order
    Text,      // a text on the box, wrapped to its place
    List,      // items the user picks one of; an item longer than the list is wide wraps
    Choice,    // a drop-down list the user picks from and cannot type into
    Progress,  // a bar of 0 to 1000
    Report,    // a read-only text of several lines with a scroll bar, in the tab order
    Button,
};

enum class PartRole {
    Plain,
    Accept,  // the default button: Enter presses it (the system's OK)
    Reject,  // Escape presses it (the system's Cancel)
};

struct BoxPart {
    std::string_view name;  // the same in every view: the page's element is "<box>-<name>"
    PartKind kind;
    Rect rect;              // in the client area, at 96 DPI
    std::string_view text;  // a caption's, a button's or a fixed text's words
    PartRole role = PartRole::Plain;
    std::string_view names = {};  // a caption: the part it names
    std::span<const std::string_view> items = {};  // a choice list's
    int maxLength = 0;  // an edit box's characters; 0: no limit
    bool quiet = false;  // its changes are not heard: the box's notice speaks for it
    // What a reader calls a part no caption names ("" for none).
    std::string_view accessibleName = {};
    bool numeric = false;  // an edit box for digits: a touch keyboard offers them
    bool wraps = false;    // a text of more than one line, from the top of its place
};

struct BoxDescription {
    BoxId id;
    std::string_view name;  // "finder": the page's dialog is #finder
    std::string_view title;
    int width, height;  // the client area, at 96 DPI
    std::span<const BoxPart> parts;
    std::string_view focus;        // the part with the focus as the box opens
    std::string_view describedBy;  // the part whose text describes the box; "" for none
};

const BoxDescription& BoxOf(BoxId id);
std::span<const BoxDescription> Boxes();
// The part of that name; throws std::invalid_argument when there is none.
std::size_t PartIndex(const BoxDescription& box, std::string_view name);
// The part a caption names, or none.
std::optional<std::size_t> CaptionOf(const BoxDescription& box, std::size_t part);
// What a reader calls a part: its caption's words without the colon, else its own name.
std::string AccessibleNameOf(const BoxDescription& box, std::size_t part);

// What one part shows now.
struct PartState {
    std::string text;                // an edit's, a field's, a text's, a caption's or a button's
    std::vector<std::string> items;  // a list's
    int selection = -1;              // a list's or a choice's; -1 for none
    int value = 0;                   // a bar's, of 1000
    bool enabled = true;
    std::string accessibleName;      // where it follows the state; "" keeps the description's
    bool operator==(const PartState&) const = default;
};

// What a whole box shows now. Its lines are apart by "\n".
struct BoxState {
    std::vector<PartState> parts;  // one for each part of the description
    // What a reader hears, and a count that grows with each thing to say:
    // the view speaks when the count has changed.
    std::string spoken;
    std::size_t utterance = 0;
    // Where the focus goes, and a count that grows with each move asked.
    std::size_t focus = 0;
    std::size_t focusMove = 0;
    bool operator==(const BoxState&) const = default;
};

// The state a box opens in: every part's words from the description, the
// focus where the description puts it.
BoxState InitialState(const BoxDescription& box);

// How a box answers a press or a key.
enum class BoxAnswer {
    Stay,        // the box stays open
    Accept,      // closes with what it holds
    Close,       // closes with nothing
    OpenFile,    // the system opens the file the model names
    OpenFolder,  // the system shows the file the model names in its folder
};

// A box's model, which the builders draw: it decides what each part shows
// and what each press does.
class BoxModel {
public:
    virtual ~BoxModel() = default;
    virtual const BoxDescription& Description() const = 0;
    virtual BoxState State() const = 0;
    // Once the box is built, before it is shown.
    virtual void Opened() {}
    // The user typed into an edit box (its whole text).
    virtual void Typed(std::size_t part, std::string_view text);
    // The user picked an item of a list or a choice list.
    virtual void Picked(std::size_t part, int index);
    // A button pressed, Enter (the accept button), Escape (the reject
    // button), or a list's item double-clicked (the accept button).
    virtual BoxAnswer Pressed(std::size_t part) = 0;
    // The close box: whatever runs stops; the box then closes.
    virtual void Closing() {}
    // Whether something runs that the view polls (Poll) until it ends.
    virtual bool Running() const { return false; }
    virtual void Poll() {}
    // The file an OpenFile or OpenFolder answer is about, as UTF-8.
    virtual std::string FileToOpen() const { return {}; }
};

// A box that closes with choices for the form (the code finder, the time
// entry): its accept button closes it with what it holds, where it holds
// something (else it stays open, Enter too), and its reject button closes
// it with nothing.
class ChoiceBox : public BoxModel {
public:
    BoxAnswer Pressed(std::size_t part) override;
    virtual std::optional<TSearchConditions> Chosen() const = 0;
};

}  // namespace form

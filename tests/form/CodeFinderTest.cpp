// From a code back to its visit: what the box keeps of what is typed, what
// it shows, and that every set it offers fills the form to that very code;
// and the result copied as one spreadsheet line.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "catalogue/ServiceCodeTable.h"
#include "HeardView.h"
#include "form/CodeFinder.h"
#include "form/FormPresenter.h"
#include "search/ReverseLookup.h"
#include "search/ServiceCodeSearch.h"
#include "search/UnitFormat.h"

namespace {

using form::CodeFinder;
using form::ControlId;

// SetText reduces its input to at most six ASCII digits, so what is looked up later never depends
// on how the code was typed. Other characters are skipped rather than ending the text: in 111-322
// the digits after the dash still count.
TEST(CodeFinderTest, KeepsTheFirstSixDigitsOfWhatIsTypedOrPasted)
{
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"111322", "111322"},
        {"１１１３２２", "111322"},        // an input method's full-width digits
        {"11１3２2", "111322"},             // mixed
        {" 111-322\t", "111322"},           // a code copied with blanks and a dash
        {"1113229", "111322"},              // a seventh digit is dropped
        {"abc", ""},
        {"一一一", ""},                     // kanji numerals are not digits
        {"\xEF\xBC", ""},                   // a cut full-width character
        {"", ""},
    };
    for (const auto& c : cases) {
        // A new finder for each case, so that text kept from the one before can't make a case
        // pass.
        CodeFinder finder;
        finder.SetText(c.typed);
        EXPECT_EQ(finder.Text(), c.kept) << c.typed;
    }
}

// The sixth digit triggers the lookup, and taking a digit away undoes it. A picture left over from
// the longer text would let the user accept a code that is no longer in the box.
TEST(CodeFinderTest, SixDigitsShowTheNameTheUnitsAndTheSetsThatGiveTheCode)
{
    CodeFinder finder;
    finder.SetText("11132");
    // Only the text is given, so the comparison also requires each other field of the picture to
    // have its default value.
    EXPECT_EQ(finder.Picture(), form::FinderPicture{"11132"}) << "nothing is looked up before six digits";
    EXPECT_EQ(finder.Spoken(), "");

    finder.SetText("111322");
    const form::FinderPicture picture = finder.Picture();
    EXPECT_EQ(picture.name, "身体介護3･2人･夜朝");
    EXPECT_EQ(picture.units, "1,460");
    // Stops the test here if the list is empty, since front() on an empty vector is undefined.
    ASSERT_FALSE(picture.choices.empty());
    EXPECT_EQ(picture.choices.front(), "イ．身体介護が中心／１時間以上１時間半未満／２人の介護員等／夜間早朝の場合");
    // The first set is selected as soon as the code is found, so the box can be accepted without
    // touching the list.
    EXPECT_EQ(picture.selection, 0);
    EXPECT_TRUE(picture.canAccept);
    EXPECT_EQ(picture.message, "");
    EXPECT_EQ(finder.Spoken(),
              "サービス名称 身体介護3･2人･夜朝、単位数 1,460、選択 " + std::to_string(picture.choices.size()) + " 通り");

    // Another code typed over it forgets the first.
    finder.SetText("11132");
    EXPECT_TRUE(finder.Picture().choices.empty());
    // Chosen has to empty along with the list, or the form could be filled from the code typed
    // before.
    EXPECT_FALSE(finder.Chosen());
}

// Neither code can fill the form, but the reasons differ and so do the messages: the unknown code
// is not in the table, while the addition-only code has a row, and so a name, but no set of
// choices leads to it.
TEST(CodeFinderTest, AnUnknownCodeOrAnAdditionOnlyCodeOffersNothingToFill)
{
    CodeFinder unknown;
    unknown.SetText("999999");
    EXPECT_EQ(unknown.Picture().message, "このサービスコードはありません。");
    EXPECT_FALSE(unknown.Picture().canAccept);
    EXPECT_FALSE(unknown.Chosen());
    EXPECT_EQ(unknown.Spoken(), "このサービスコードはありません。");

    std::string additionOnly;
    // Takes the first row that offers no choices instead of naming a code, so the test holds when
    // rows are added or moved.
    for (const auto& row : TServiceCodeTable::Builtin().Rows()) {
        CodeFinder probe;
        probe.SetText(row.Code);
        if (probe.Picture().choices.empty()) {
            additionOnly = row.Code;
            break;
        }
    }
    ASSERT_FALSE(additionOnly.empty()) << "the table has addition-only rows";
    CodeFinder finder;
    finder.SetText(additionOnly);
    const form::FinderPicture picture = finder.Picture();
    // The name still appears, which tells the user that the code was typed correctly and does
    // exist.
    EXPECT_FALSE(picture.name.empty());
    EXPECT_EQ(picture.message, std::string(form::finder::AdditionOnly));
    EXPECT_FALSE(picture.canAccept);
    EXPECT_FALSE(finder.Chosen());
}

// The selection runs from -1, nothing picked, to the last index of the list. With -1 Chosen falls
// back to the first set, so accepting the box still gives a visit.
TEST(CodeFinderTest, WithNoSetPickedTheFirstIsChosenAndAnIndexOutsideTheListIsIgnored)
{
    CodeFinder finder;
    finder.SetText("111322");
    const auto first = finder.Chosen();
    ASSERT_TRUE(first);
    finder.Select(-1);
    EXPECT_EQ(finder.Picture().selection, -1);
    EXPECT_EQ(finder.Chosen(), first);
    // The nearest values outside the range on each side. Selecting 0 first gives each pass a known
    // selection that the ignored call must leave alone.
    for (const int outside : {-2, static_cast<int>(finder.Picture().choices.size())}) {
        finder.Select(0);
        finder.Select(outside);
        EXPECT_EQ(finder.Picture().selection, 0) << outside;
    }
}

// The whole table: every code is found, and every set it offers, filled
// into a form that already holds another visit, searches back to that code,
// its name and its units, with no warning on the way.
TEST(CodeFinderTest, EverySetOfEveryCodeFillsTheFormToThatCode)
{
    HeardView view;
    // The comma has to match what CodeFinder and FormatUnitCount write when no separators are
    // passed, because the units are compared below as formatted text.
    form::FormPresenter presenter(view, form::RegionalSeparators{",", "."});
    presenter.Start();
    std::size_t filled = 0;
    for (const auto& row : TServiceCodeTable::Builtin().Rows()) {
        CodeFinder finder;
        finder.SetText(row.Code);
        const form::FinderPicture picture = finder.Picture();
        ASSERT_EQ(picture.name, row.Name) << row.Code;
        // A row with no choices passes straight through here with only its name checked; the count
        // after the loop makes sure that not too many rows do.
        for (int i = 0; i < static_cast<int>(picture.choices.size()); ++i) {
            finder.Select(i);
            const auto chosen = finder.Chosen();
            const std::string& described = picture.choices[static_cast<std::size_t>(i)];
            ASSERT_TRUE(chosen);
            presenter.Fill(*chosen);
            // Compared with an empty list rather than tested for emptiness, so that a failure
            // prints the warnings themselves. The list is not cleared between sets, so the
            // assertion stops at the first set that adds one.
            ASSERT_EQ(view.warnings, std::vector<std::string>{}) << row.Code << " " << described;
            const form::FormPicture& form = presenter.Picture();
            ASSERT_EQ(form[ControlId::txtCode].text, row.Code) << described;
            ASSERT_EQ(form[ControlId::txtName].text, row.Name);
            // Searches again without the form, so the units on the form are held to the search
            // itself and not only to what the finder showed.
            const auto outcome = SearchServiceCode(*chosen);
            ASSERT_EQ(form[ControlId::txtTanka].text, FormatUnitCount(std::get<TSearchResult>(outcome).UnitCount));
            // The picture was taken before any Select call, while the first set was selected, so
            // its units are compared with that set alone.
            if (i == 0) {
                ASSERT_EQ(form[ControlId::txtTanka].text, picture.units) << row.Code;
            }
            ++filled;
        }
    }
    // Guards against passing on nothing: if the lookup stopped offering choices, the loop above
    // would have no set to fill and would find no fault.
    EXPECT_GT(filled, TServiceCodeTable::Builtin().Rows().size() / 2);
    EXPECT_EQ(view.heard.size(), filled) << "each filled search is announced";
}

// Checks what the user sees after a fill: the lists show the words of the chosen set, and a
// control that the set needs is visible as well as filled, since a hidden one could hold the right
// text unnoticed.
TEST(CodeFinderTest, FillingShowsTheControlsOfTheSetAndTheWindowHeightFollows)
{
    HeardView view;
    form::FormPresenter presenter(view);
    presenter.Start();
    CodeFinder finder;
    finder.SetText("111322");
    presenter.Fill(*finder.Chosen());
    const form::FormPicture& picture = presenter.Picture();
    EXPECT_EQ(picture[ControlId::cmbService].text, "イ．身体介護が中心");
    EXPECT_EQ(picture[ControlId::cmbShintai].text, "１時間以上１時間半未満");
    EXPECT_TRUE(picture[ControlId::chk2ninn].ticked);
    EXPECT_EQ(picture[ControlId::cmbTimeKasan].text, "夜間早朝の場合");
    EXPECT_TRUE(picture[ControlId::cmbTimeKasan].seen);
    EXPECT_EQ(picture[ControlId::txtTanka].text, "1,460");

    // A band-8 set with the continuation shows the minutes and the total-time list, and the window grows.
    const int before = picture.height;
    const TSearchConditions* longVisit = nullptr;
    CodeFinder other;
    // Holds copies of the matching sets, because the finder's own choice changes with each Select
    // and each new code.
    std::vector<TSearchConditions> seen;
    for (const auto& row : TServiceCodeTable::Builtin().Rows()) {
        other.SetText(row.Code);
        for (int i = 0; i < static_cast<int>(other.Picture().choices.size()); ++i) {
            other.Select(i);
            const auto c = *other.Chosen();
            if (c.BodyCareBand == 8 && c.ContinueLifeSupport) seen.push_back(c);
        }
        // The first code with such a set is enough, and stopping here avoids looking up the rest
        // of the table.
        if (!seen.empty()) break;
    }
    ASSERT_FALSE(seen.empty());
    // Points into the vector, so nothing may be added to it from here on: a push_back could move
    // the elements and leave the pointer dangling.
    longVisit = &seen.front();
    presenter.Fill(*longVisit);
    EXPECT_TRUE(presenter.Picture()[ControlId::Edit1].seen);
    EXPECT_EQ(presenter.Picture()[ControlId::Edit1].text, longVisit->BodyCareMinutes);
    EXPECT_TRUE(presenter.Picture()[ControlId::cmbServiceTime].seen);
    // The earlier height was copied into an int before the second fill, so it can't change along
    // with the presenter's picture.
    EXPECT_GT(presenter.Picture().height, before);
}

// The index of names gives what the walk over every choice gives, set for
// set and in the same order.
TEST(CodeFinderTest, TheIndexOfNamesAnswersAsTheWalkDoes)
{
    // Rows 0, 37, 74 and so on are compared, a sample spread over the whole table rather than each
    // code in it.
    const auto& rows = TServiceCodeTable::Builtin().Rows();
    for (std::size_t i = 0; i < rows.size(); i += 37) {
        // The switch is not tied to one lookup and stays as last set. The index is turned on
        // second, so each pass, and the test as a whole, ends with it in use, even when an
        // assertion stops it early.
        UseChoicesIndex(false);
        const auto walked = LookUpCode(rows[i].Code);
        UseChoicesIndex(true);
        const auto indexed = LookUpCode(rows[i].Code);
        // Both answers are dereferenced below, so a code that either way fails to find has to end
        // the test here.
        ASSERT_TRUE(walked && indexed) << rows[i].Code;
        EXPECT_EQ(walked->choices, indexed->choices) << rows[i].Code;
        EXPECT_EQ(walked->units, indexed->units) << rows[i].Code;
        // What the command line and the box write from them, byte for byte.
        const auto written = [](const CodeLookup& found) {
            std::string text = found.code + '\t' + found.name + '\n';
            for (const TSearchConditions& c : found.choices)
                text += DescribeInWindowWords(c) + '\n' + DescribeChoices(c) + '\n';
            return text;
        };
        EXPECT_EQ(written(*walked), written(*indexed));
    }
}

// The units on the form are written with the user's separator, and a spreadsheet set up
// differently could misread 1.460 as a decimal. The copied line therefore drops the mark,
// whichever it is, including the no-break space, which takes more than one byte in UTF-8.
TEST(CodeFinderTest, TheResultLineHoldsTheUnitsAsPlainDigitsWhateverTheSeparator)
{
    for (const char* thousands : {",", ".", "\u00A0", "'"}) {
        HeardView view;
        form::FormPresenter presenter(view, form::RegionalSeparators{thousands, ","});
        presenter.Start();
        EXPECT_EQ(form::ResultLine(presenter.Picture()), "") << "nothing found yet";
        // The finder formats its units itself, so it needs the same separators as the presenter;
        // the next check shows that it uses them.
        CodeFinder finder(form::RegionalSeparators{thousands, ","});
        finder.SetText("111322");
        EXPECT_EQ(finder.Picture().units, std::string("1") + thousands + "460");
        presenter.Fill(*finder.Chosen());
        EXPECT_EQ(form::ResultLine(presenter.Picture()), "111322\t身体介護3･2人･夜朝\t1460") << thousands;
    }
}

// A line copied after the choices changed would go onto a bill as this
// visit's: until the next search there is none, and the user is told why.
TEST(CodeFinderTest, NoResultLineForChoicesChangedSinceTheSearch)
{
    // The line and its refusal are a pair: whenever one of them has text the other is empty,
    // before the first search, after a search and after a change.
    HeardView view;
    form::FormPresenter presenter(view);
    presenter.Start();
    EXPECT_EQ(form::ResultLineRefusal(presenter.Picture()), "まだ検索結果がありません。");
    presenter.Pick(ControlId::cmbService, 0);
    presenter.Pick(ControlId::cmbShintai, 2);
    presenter.Search();
    EXPECT_EQ(form::ResultLine(presenter.Picture()), "111311\t身体介護3\t584");
    EXPECT_EQ(form::ResultLineRefusal(presenter.Picture()), "");
    // Asks the presenter for its picture on each call, so it checks the state left by the latest
    // Pick or SetTick. The shown code is passed in because it stays that of the last search, not
    // of the new choices.
    const auto stale = [&](const char* label, const char* shown) {
        EXPECT_EQ(form::ResultLine(presenter.Picture()), "") << label;
        EXPECT_EQ(form::ResultLineRefusal(presenter.Picture()),
                  "表示中の結果は、変更する前の条件のものです。もう一度検索してからコピーしてください。")
            << label;
        EXPECT_TRUE(form::ShowsResult(presenter.Picture())) << "the fields keep the last answer: " << label;
        EXPECT_EQ(presenter.Picture()[ControlId::txtCode].text, shown) << label;
    };
    presenter.Pick(ControlId::cmbShintai, 1);
    stale("another band", "111311");
    presenter.Search();
    EXPECT_EQ(form::ResultLine(presenter.Picture()), "111211\t身体介護2\t402") << "a search makes it available again";
    presenter.SetTick(ControlId::chk2ninn, true);
    stale("a box ticked", "111211");
    // Whether a result is out of date is decided by comparing the choices with those it was found
    // for, not by remembering that something was touched. Ticking the box and clearing it again
    // therefore brings the line back without a search.
    presenter.SetTick(ControlId::chk2ninn, false);
    EXPECT_EQ(form::ResultLine(presenter.Picture()), "111211\t身体介護2\t402") << "back to the choices it was found for";
    presenter.Pick(ControlId::cmbTimeKasan, 1);
    stale("an addition", "111211");
}

TEST(CodeFinderTest, TheBoxLayoutKeepsEveryPartInsideAndApart)
{
    const auto& box = form::finder::Layout();
    // The parts are listed by hand, so a rectangle added to the layout is checked only once it is
    // added here too.
    const form::Rect parts[] = {box.codeCaption, box.code, box.nameCaption, box.name, box.unitsCaption, box.units,
                                box.choicesCaption, box.choices, box.message, box.ok, box.cancel};
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        const form::Rect& a = parts[i];
        EXPECT_GE(a.left, 0);
        EXPECT_GE(a.top, 0);
        EXPECT_LE(a.left + a.width, box.width) << i;
        EXPECT_LE(a.top + a.height, box.height) << i;
        // Starting after i takes each pair once and never compares a part with itself.
        for (std::size_t j = i + 1; j < std::size(parts); ++j) {
            const form::Rect& b = parts[j];
            // Two parts are apart if they are clear of each other in one direction, across or
            // down. Touching edges count as clear: a part at left 10 with width 20 ends at 30, and
            // its neighbour may begin at 30.
            const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                               a.top + a.height <= b.top || b.top + b.height <= a.top;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
}

}  // namespace

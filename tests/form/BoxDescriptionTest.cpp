// The boxes' tables as every builder reads them: each part inside its box
// and clear of the others, a caption naming a part that follows it, the
// names the builders look parts up by, and what a reader calls each part.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "form/BoxDescription.h"
#include "form/CodeFinder.h"
#include "form/TimeEntry.h"

namespace {

using form::PartKind;

TEST(BoxDescriptionTest, EveryBoxIsWholeAndItsPartsStandApart)
{
    for (const form::BoxDescription& box : form::Boxes()) {
        SCOPED_TRACE(std::string(box.name));
        EXPECT_EQ(&form::BoxOf(box.id), &box);
        std::set<std::string_view> names;
        for (std::size_t i = 0; i < box.parts.size(); ++i) {
            const form::BoxPart& a = box.parts[i];
            SCOPED_TRACE(std::string(a.name));
            EXPECT_TRUE(names.insert(a.name).second) << "a name given twice";
            EXPECT_GE(a.rect.left, 0);
            EXPECT_GE(a.rect.top, 0);
            EXPECT_LE(a.rect.left + a.rect.width, box.width);
            EXPECT_LE(a.rect.top + a.rect.height, box.height);
            for (std::size_t j = i + 1; j < box.parts.size(); ++j) {
                const form::Rect& b = box.parts[j].rect;
                const bool apart = a.rect.left + a.rect.width <= b.left || b.left + b.width <= a.rect.left ||
                                   a.rect.top + a.rect.height <= b.top || b.top + b.height <= a.rect.top;
                EXPECT_TRUE(apart) << "overlaps " << box.parts[j].name;
            }
            if (a.kind == PartKind::Caption) {
                // Windows names a control after the caption made just before it.
                ASSERT_LT(i + 1, box.parts.size());
                EXPECT_EQ(box.parts[i + 1].name, a.names);
            }
        }
        EXPECT_NO_THROW(form::PartIndex(box, box.focus));
        if (!box.describedBy.empty()) {
            EXPECT_NO_THROW(form::PartIndex(box, box.describedBy));
        }
        EXPECT_THROW(form::PartIndex(box, "nothing"), std::invalid_argument);
    }
}

TEST(BoxDescriptionTest, AReaderNamesAPartAfterItsCaptionWithoutTheColon)
{
    const form::BoxDescription& times = form::BoxOf(form::BoxId::TimeEntry);
    const struct {
        std::string_view part;
        std::string name;
    } cases[] = {{"start", "開始時刻"}, {"band", "時間区分"}, {"ok", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(form::AccessibleNameOf(times, form::PartIndex(times, c.part)), c.name) << c.part;
    const form::BoxDescription& month = form::BoxOf(form::BoxId::MonthFile);
    EXPECT_EQ(form::AccessibleNameOf(month, form::PartIndex(month, "summary")), month.title) << "no caption: its own";
}

// A box's state, as the builders draw it, follows its model: the time box
// names the band's list once there is one, and speaks only when what it
// has to say changes.
TEST(BoxDescriptionTest, TheTimeBoxStateFollowsItsModel)
{
    namespace part = form::times::part;
    TSearchConditions kind;
    kind.ServiceKind = 0;
    form::TimesBox box(kind);
    form::BoxState state = box.State();
    EXPECT_EQ(state.parts[part::BandCaption].text, "時間区分：");
    EXPECT_FALSE(state.parts[part::Ok].enabled);
    box.Typed(part::End, "10:10");
    box.Typed(part::Start, "9x");
    const std::size_t wrong = box.State().utterance;
    box.Typed(part::Start, "9xx");  // the same problem: nothing new to say
    EXPECT_EQ(box.State().utterance, wrong);
    box.Typed(part::Start, "9:00");
    state = box.State();
    EXPECT_EQ(state.parts[part::BandCaption].text, "身体介護中心時間：");
    EXPECT_EQ(state.parts[part::Band].accessibleName, "身体介護中心時間");
    EXPECT_TRUE(state.parts[part::Ok].enabled);
    EXPECT_GT(state.utterance, wrong);
    EXPECT_EQ(box.Pressed(part::Ok), form::BoxAnswer::Accept);
    EXPECT_EQ(box.Pressed(part::Cancel), form::BoxAnswer::Close);
    EXPECT_EQ(box.Pressed(part::Start), form::BoxAnswer::Stay);
}

TEST(BoxDescriptionTest, TheFinderStaysOpenOnEnterUntilACodeGivesChoices)
{
    namespace part = form::finder::part;
    form::FinderBox box;
    EXPECT_EQ(box.Pressed(part::Ok), form::BoxAnswer::Stay);
    box.Typed(part::Code, "１１１３２２");
    const form::BoxState state = box.State();
    EXPECT_EQ(state.parts[part::Code].text, "111322");
    EXPECT_EQ(state.parts[part::Units].text, "1,460");
    ASSERT_EQ(state.parts[part::Choices].items.size(), 1u);
    EXPECT_EQ(state.parts[part::Choices].selection, 0);
    EXPECT_EQ(box.Pressed(part::Ok), form::BoxAnswer::Accept);
    ASSERT_TRUE(box.Chosen());
    EXPECT_EQ(box.Chosen()->TwoCarers, true);
}

}  // namespace

/*
 * Checks message lookup by number with placeholder filling, then the message box wrapper built on
 * it: the style it passes on and the answer it returns.
 */
#include <gtest/gtest.h>

#include "test_support.h"
#include "util/messages.h"

namespace {

class MessagesTest : public qztest::AddInTest {};

TEST_F(MessagesTest, GetMessageFillsPlaceholders) {
    EXPECT_EQ(AddIn::GetMessage(1, {"modMain"}), "Standard Error Handling should not be added to modMain.");
    EXPECT_EQ(AddIn::GetMessage(1), "Standard Error Handling should not be added to %1.");
    // A number without a text gives an empty string, not an error.
    EXPECT_EQ(AddIn::GetMessage(10), "");
    EXPECT_EQ(AddIn::GetMessage(5), "Are you sure?\r\n\r\nThe routines will be deleted.");
}

TEST_F(MessagesTest, MyMsgBoxAddsTheExclamationIconAndSystemModal) {
    // An icon is added just where the style has none: 260 (256 + 4) gains 48, while 292 (256 + 32
    // + 4) keeps its 32.
    struct Case {
        int32_t style, shown;
    } cases[] = {{0, 48 + 4096}, {260, 308 + 4096}, {292, 292 + 4096}, {48, 48 + 4096}};
    for (auto c : cases) {
        AddIn::MyMsgBox(4, c.style);
        ASSERT_FALSE(platform.box.shown.empty());
        EXPECT_EQ(platform.box.shown.back().style, c.shown);
        EXPECT_EQ(platform.box.shown.back().title, "Varnel's Add-In");
    }
    EXPECT_EQ(platform.box.shown.back().text, "A read-only module cannot be updated.");
}

TEST_F(MessagesTest, OnlyYesConfirms) {
    EXPECT_EQ(AddIn::MyMsgBox(5, 260), 7); // the default button is No
    // A queued answer replaces the default, so 6 (Yes) comes back.
    platform.box.answers.push_back(6);
    EXPECT_EQ(AddIn::MyMsgBox(5, 260), 6);
}

} // namespace

/*
 * Checks how an error gathers its source chain on the way out through nested vb::Frame objects,
 * and how C++ exceptions turn into error numbers. Outer calls Inner, which raises; qztest::ErrorOf
 * runs a callable and returns the error it ended with, while vb::ResumeNext stops the error and
 * leaves it pending in vb::Err().
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "errors/vb_error.h"
#include "test_support.h"

namespace {

class ErrorsTest : public qztest::AddInTest {};

int Inner() {
    vb::Frame frame("AddIn.GetRoutineType");
    frame.Step(5);
    // The description is passed empty; error 9 fills in "Subscript out of range" itself.
    vb::Raise(9, "", "VBIDE");
}

void Outer() {
    vb::Frame frame("AddIn.AddErrorHandling");
    frame.Step(12);
    Inner();
}

TEST_F(ErrorsTest, FramesBuildTheSourceChainOutermostFirst) {
    auto err = qztest::ErrorOf(Outer);
    EXPECT_EQ(err.number, 9);
    EXPECT_EQ(err.description, "Subscript out of range");
    EXPECT_EQ(err.source, "AddIn.AddErrorHandling(12):AddIn.GetRoutineType(5):VBIDE");
}

TEST_F(ErrorsTest, CppFailuresBecomeVbErrorNumbers) {
    EXPECT_EQ(qztest::ErrorOf([] { std::vector<int>().at(3); }).number, 9);
    EXPECT_EQ(qztest::ErrorOf([] { throw std::overflow_error("x"); }).number, 6);
    EXPECT_EQ(qztest::ErrorOf([] { throw std::bad_alloc(); }).number, 7);
    EXPECT_EQ(qztest::ErrorOf([] { throw std::invalid_argument("x"); }).number, 5);
}

TEST_F(ErrorsTest, ResumeNextLeavesTheFailurePendingAndGoesOn) {
    bool ran = false;
    EXPECT_FALSE(vb::ResumeNext(Outer));
    EXPECT_EQ(vb::Err().Number(), 9);
    EXPECT_TRUE(vb::ResumeNext([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

} // namespace

#pragma once
// Shared test scaffolding: a scripted platform and fresh process-wide values.
#include <gtest/gtest.h>

#include <functional>

#include "errors/error_log.h"
#include "errors/vb_error.h"
#include "platform/scripted.h"
#include "settings/globals.h"

namespace qztest {

// Every test that touches process-wide state derives from this.
class AddInTest : public ::testing::Test {
protected:
    AddInTest() { Reset(); }
    ~AddInTest() override { Reset(); }
    static void Reset() {
        ResetGlobals();
        vb::Err().Clear();
        vb::ResetUnwindChain();
        Error::ResetSavedError();
    }
    platform::ScriptedPlatform platform;
};

// The error a call raises (number 0 when it raises none), with its source chain.
inline vb::ErrorRecord ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (...) {
        return vb::ErrorFromException(std::current_exception());
    }
    return {};
}

} // namespace qztest

// The per-user folder of each test of this program: a temporary one of its own, so that the
// module's settings and recent expressions touch neither the account's own nor another test's.
#include "tests/support/ConfigHome.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class TConfigHomePerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { FHome.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override { FHome.reset(); }

    std::optional<TConfigHome> FHome;
};
const bool ConfigHomePerTest = (::testing::UnitTest::GetInstance()->listeners().Append(new TConfigHomePerTest), true);

} // namespace

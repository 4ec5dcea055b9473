/*
 * Checks that Result<T> holds either a value or a Failure whose message it reports, and that
 * Result<void> holds only a possible failure.
 */
#include "model/result.h"

#include <gtest/gtest.h>

namespace tallimo {
namespace {

Result<int> Half(int n) {
    // The Failure converts to a failed Result, and the int converts to a successful one.
    if (n % 2 != 0) return Failure{QStringLiteral("%1 は奇数です").arg(n)};
    return n / 2;
}

TEST(Result, HoldsTheValueOrTheFailure) {
    const Result<int> half = Half(8);
    ASSERT_TRUE(half.ok());
    EXPECT_EQ(*half, 4);
    EXPECT_TRUE(half.message().isEmpty());

    const Result<int> odd = Half(7);
    EXPECT_FALSE(odd);
    EXPECT_EQ(odd.failure().message, QStringLiteral("7 は奇数です"));
    EXPECT_EQ(odd.message(), odd.failure().message);

    // A QString value is a value, not a message.
    const Result<QString> text = QStringLiteral("本文");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, QStringLiteral("本文"));
}

TEST(Result, VoidCarriesOnlyTheFailure) {
    // A default-constructed Result<void> counts as success and has an empty message.
    const Result<void> done;
    EXPECT_TRUE(done.ok());
    EXPECT_TRUE(done.message().isEmpty());

    const Result<void> failed = Failure{QStringLiteral("書けません")};
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.message(), QStringLiteral("書けません"));
}

}  // namespace
}  // namespace tallimo

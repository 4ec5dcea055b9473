// Random journal lines and edits for comparing a figure kept through edits
// with the same figure worked out anew: days on both sides of a cut-off and
// some that cannot be read, amounts with signs and fractions, an account on
// both sides, and now and then an account number outside the chart.
#pragma once

#include "model/journal.h"

#include <QStringList>
#include <random>

namespace tallimo::test {

class RandomJournal {
public:
    explicit RandomJournal(unsigned seed) : rng_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    QString line() {
        static const QStringList days{"2024/04/01", "2024/05/15", "2024/06/30",
                                      "2024/07/01", "2025/03/31", "2024/13/01"};
        static const QStringList amounts{"1000", "250000", "-700", "12.5", "0", "9999999999"};
        static const int slots[] = {0, 1, 8, 21, 40, 61, 85, 86};
        const int debit = slots[below(8)];
        const int credit = below(6) == 0 ? debit : slots[below(8)];
        QString line = BuildJournalLine(days[below(days.size())], amounts[below(amounts.size())],
                                        KamoText(debit, u"借方"), u"テスト",
                                        KamoText(credit, u"貸方"), below(3) == 0 ? u"課売10" : u"");
        if (below(12) == 0) line.replace(col::kCredit, 2, QStringLiteral("9x"));
        return line;
    }

    // A journal of `count` random lines.
    Journal journal(int count) {
        Journal journal;
        for (int i = 0; i < count; ++i) journal.append(line());
        return journal;
    }

    // What to do next to a journal of `size` lines: insert (also after the
    // last line), remove or replace at the row.
    struct Edit {
        enum Kind { Insert, Remove, Replace } kind;
        qsizetype row;
        QString line;
    };
    Edit edit(qsizetype size) {
        const int kind = size == 0 ? 0 : below(3);
        if (kind == 0) return {Edit::Insert, qsizetype(below(int(size) + 1)), line()};
        return {Edit::Kind(kind), qsizetype(below(int(size))), kind == 2 ? line() : QString()};
    }

private:
    std::mt19937 rng_;
};

}  // namespace tallimo::test

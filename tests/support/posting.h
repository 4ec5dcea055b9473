// Journal lines for tests, built field by field. Account names come from the
// chart shown before any chart file is read unless a test names them itself.
#pragma once

#include "model/chart.h"
#include "model/journal.h"

#include <QAnyStringView>
#include <QString>
#include <initializer_list>

namespace tallimo::test {

inline const ChartOfAccounts& Chart() {
    static const ChartOfAccounts chart = ChartOfAccounts::initial();
    return chart;
}

// The account column text of a slot, under its name in that chart.
inline QString Kamo(int slot) {
    return KamoText(slot, Chart().accounts[slot].KamoName);
}

// A cash sale of 1000 on 2024/04/01 described as "摘要", untagged, until a
// setter says otherwise:
//   Posting().on("2024/05/10").amount("500").debit(61).credit(0).tekiyou(u"家賃")
// Strings may be given as UTF-8, UTF-16 or QString.
class Posting {
public:
    Posting& on(QAnyStringView day) { return set(day_, day); }
    Posting& amount(QAnyStringView amount) { return set(amount_, amount); }
    Posting& amount(qint64 amount) { return set(amount_, QString::number(amount)); }
    Posting& tekiyou(QAnyStringView tekiyou) { return set(tekiyou_, tekiyou); }
    Posting& tag(QAnyStringView tag) { return set(tag_, tag); }
    Posting& debit(int slot) { return side(debit_, slot, false, {}); }
    Posting& credit(int slot) { return side(credit_, slot, false, {}); }
    // An account under a name of the test's own, not the chart's.
    Posting& debit(int slot, QAnyStringView name) {
        return side(debit_, slot, true, name.toString());
    }
    Posting& credit(int slot, QAnyStringView name) {
        return side(credit_, slot, true, name.toString());
    }
    // The names of accounts not named by the test come from `chart` (which
    // must outlive the call of line()).
    Posting& under(const ChartOfAccounts& chart) {
        chart_ = &chart;
        return *this;
    }

    QString line() const {
        return BuildJournalLine(day_, amount_, kamo(debit_), tekiyou_, kamo(credit_), tag_);
    }
    operator QString() const { return line(); }

private:
    // A plain flag rather than an optional name: GCC's sanitizer builds warn
    // about optional strings copied through these setters.
    struct Side {
        int slot;
        bool named = false;
        QString name;
    };
    Posting& set(QString& field, QAnyStringView value) {
        field = value.toString();
        return *this;
    }
    Posting& side(Side& s, int slot, bool named, QString name) {
        s = {slot, named, std::move(name)};
        return *this;
    }
    QString kamo(const Side& s) const {
        return KamoText(s.slot, s.named ? s.name : chart_->accounts[s.slot].KamoName);
    }

    QString day_ = QStringLiteral("2024/04/01");
    QString amount_ = QStringLiteral("1000");
    Side debit_{0, false, {}};
    QString tekiyou_ = QStringLiteral("摘要");
    Side credit_{40, false, {}};
    QString tag_;
    const ChartOfAccounts* chart_ = &Chart();
};

// The common short form: a day, an amount, the debit, the description, the
// credit and the tag; the account names from `chart`, or from the initial
// chart.
inline QString Line(const ChartOfAccounts& chart, QAnyStringView day, QAnyStringView amount,
                    int debit, QAnyStringView tekiyou, int credit, QAnyStringView tag = {}) {
    return Posting()
        .under(chart)
        .on(day)
        .amount(amount)
        .debit(debit)
        .tekiyou(tekiyou)
        .credit(credit)
        .tag(tag);
}
inline QString Line(QAnyStringView day, QAnyStringView amount = u"1000", int debit = 0,
                    QAnyStringView tekiyou = u"摘要", int credit = 40, QAnyStringView tag = {}) {
    return Line(Chart(), day, amount, debit, tekiyou, credit, tag);
}

// One line per day, each with the description "摘要" and its position as amount.
inline Journal Days(std::initializer_list<const char*> days) {
    Journal journal;
    for (const char* day : days)
        journal.append(Posting().on(QString::fromUtf8(day)).amount(journal.size() + 1));
    return journal;
}

}  // namespace tallimo::test

// Account books for tests: the initial chart, an empty journal and the tax
// switch off, until a setter says otherwise.
#pragma once

#include "posting.h"

#include "model/book.h"

#include <initializer_list>

namespace tallimo::test {

class Book {
public:
    Book& type(BusinessType type) {
        book_.type = type;
        return *this;
    }
    Book& taxSwitch(bool on = true) {
        book_.taxSwitch = on;
        return *this;
    }
    Book& opening(int slot, QAnyStringView balance) {
        book_.chart.accounts[slot].ZenKuri = balance.toString();
        return *this;
    }
    Book& journal(Journal lines) {
        book_.journal = std::move(lines);
        return *this;
    }
    Book& posting(const QString& line) {
        book_.journal.append(line);
        return *this;
    }
    Book& postings(std::initializer_list<QString> lines) {
        for (const QString& line : lines) book_.journal.append(line);
        return *this;
    }
    // `count` cash sales on 2024/04/01 described as "売上", of first, first
    // + 1, and so on.
    Book& sales(int count, qint64 first = 1000) {
        for (int i = 0; i < count; ++i) posting(Posting().amount(first + i).tekiyou(u"売上"));
        return *this;
    }

    const AccountBook& build() const { return book_; }
    operator const AccountBook&() const { return book_; }

private:
    AccountBook book_;
};

}  // namespace tallimo::test

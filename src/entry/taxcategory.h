// Consumption-tax categories: their fixed order and tags, the categories a
// file offers, and the automatic choice from the account just chosen.
#pragma once

#include "entry/fields.h"

#include <QStringList>
#include <QStringView>

namespace tallimo {

// Indices 0..12 are always offered; 13..16 (the transitional purchase
// categories) only in files of the fiscal years 2023 to 2029.
inline constexpr int kTaxCategoryCount = 17;
inline constexpr int kBaseTaxCategoryCount = 13;

// The tag of a TaxCategoryIndex, as shown in the selector and written at the
// end of a journal line; index 0 is "外　". Empty for an index outside 0..16.
QString TaxCategoryTag(int index);

// How many categories a file offers: 17 when the last four characters of its
// name read as a year from 2023 to 2029, else 13.
int OfferedTaxCategoryCount(QStringView fileName);

// The selector's items for that many offered categories, in index order.
QStringList OfferedTaxTags(int offeredCount);

// The offered index whose tag is the text, or -1.
int TaxIndexOfTag(QStringView tag, int offeredCount);

// The tag a recording writes: none while the switch is off or "外　" is
// selected.
QString TagForRecording(bool taxSwitch, int taxIndex);

// A mark at the end of an account name that chooses the tax category:
// "＇", "’", "，", "、" (none), "＃", "＆" and "※".
bool IsTaxMark(QChar c);

// The selection of the tax selector after an account field lost the focus:
// chosen from the account number and the mark at the end of the field's text.
// The debit side always decides; the credit side only while "外　" is selected.
int ChooseTaxCategory(EntrySide side, QStringView accountText, int currentIndex, bool taxSwitch);

// The category a key typed on the selector picks among the offered items, or
// -1: a digit (half or full width) the next item holding it, one of the same
// kind as the current item first ("8" on 課売10 gives 課売 8); any other
// character the next item that starts with it. The search starts after the
// current item and wraps, so pressing the key again goes on to the next one.
int TaxCategoryForKey(const QStringList& items, int current, QChar key);

}  // namespace tallimo

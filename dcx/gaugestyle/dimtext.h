// The record's texts are UTF-16 arrays ending in a NUL; the platform's wide texts are wider.
// These convert between the two, cutting a text to the array's capacity (never inside a
// surrogate pair).
#pragma once

#include <cstddef>
#include <string>

std::wstring DimRecordText(const char16_t* text, size_t capacity);
// Stores text (null: empty) into an array of capacity units, at most capacity - 1 of them.
void StoreDimRecordText(char16_t* array, size_t capacity, const wchar_t* text);
// The number of UTF-16 units text needs (without its terminator).
size_t DimRecordTextUnits(const wchar_t* text);

template <size_t N>
std::wstring DimRecordText(const char16_t (&array)[N]) {
  return DimRecordText(array, N);
}
template <size_t N>
void StoreDimRecordText(char16_t (&array)[N], const wchar_t* text) {
  StoreDimRecordText(array, N, text);
}

// A style's values as its librarian stores them: the fields of one list written, and read
// back, in the list's order, each by its type (whole numbers in 32 bits, signed or not;
// doubles; flags; texts). One list serves both ways, so what is read is what was written.
#pragma once

#include <string>
#include <tuple>
#include <type_traits>

#include "drawcore/content_stream.h"

namespace style {

template <class Whole>
concept StoredWhole = std::is_integral_v<Whole> && sizeof(Whole) == 4;

inline void WriteStored(drawcore::ContentWriter& out, const std::wstring& text) { out.Text(text); }
inline void WriteStored(drawcore::ContentWriter& out, double value) { out.F64(value); }
inline void WriteStored(drawcore::ContentWriter& out, bool flag) { out.Bool(flag); }
template <StoredWhole Whole>
void WriteStored(drawcore::ContentWriter& out, Whole value) {
  if constexpr (std::is_signed_v<Whole>) out.I32(value);
  else out.U32(value);
}

inline void ReadStored(drawcore::ContentReader& in, std::wstring& text) { text = in.Text(); }
inline void ReadStored(drawcore::ContentReader& in, double& value) { value = in.F64(); }
inline void ReadStored(drawcore::ContentReader& in, bool& flag) { flag = in.Bool(); }
template <StoredWhole Whole>
void ReadStored(drawcore::ContentReader& in, Whole& value) {
  if constexpr (std::is_signed_v<Whole>) value = in.I32();
  else value = in.U32();
}

template <class Values, class... Types>
void WriteStoredFields(drawcore::ContentWriter& out, const Values& values, const std::tuple<Types Values::*...>& fields) {
  std::apply([&](auto... field) { (WriteStored(out, values.*field), ...); }, fields);
}

template <class Values, class... Types>
void ReadStoredFields(drawcore::ContentReader& in, Values& values, const std::tuple<Types Values::*...>& fields) {
  std::apply([&](auto... field) { (ReadStored(in, values.*field), ...); }, fields);
}

}  // namespace style

/*
 * Looks up and stores which command serves an element class, or a whole association type, in the
 * preference store. Both lookups end in Answer, which asks Stored first and the table behind
 * BuiltInFor second. Both setters end in Store, which writes the five values of one association.
 * SetOf names the set for reading and writing alike, with GUID_NULL as the key of a type's
 * default. Nothing is cached here, so a lookup sees what the store holds at that moment.
 */
#include "prefkeeper/cmdassocprefs.h"

#include <optional>

#include "com/guid.h"
#include "com/unknown.h"
#include "prefstore.h"

namespace {

using Association = KalCmdAssocPrefs::Association;

// One row of the fallback table. It carries no kind, library, macro or arguments: BuiltInFor
// answers each row as a CommandClass and leaves the strings as Association constructs them.
struct BuiltIn {
  int type;
  GUID element;  // GUID_NULL: the default of the type
  GUID command;
};

// Element classes and the system's commands that serve them.
constexpr GUID Id(std::uint32_t l, std::uint16_t w1, std::uint16_t w2, std::uint8_t b0, std::uint8_t b1,
                  std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5, std::uint8_t b6,
                  std::uint8_t b7) {
  return GUID{l, w1, w2, {b0, b1, b2, b3, b4, b5, b6, b7}};
}

// Each pair of type and element occurs once, so the order of the rows does not matter; a second
// row for the same pair would never be reached. Type 0 has rows for element classes but no default
// row, while types 4 to 7 have only a default row.
constexpr BuiltIn kBuiltIns[] = {
    // modify: line, rectangle, group, line string, complex string, symbol, arc, circle,
    // ellipse, elliptical arc, point, B-spline curve, dimension
    {0, Id(0x2D4E13C0, 0xD3D1, 0x11CD, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A),
     Id(0x756C10D0, 0xFCD1, 0x11CD, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A)},
    {0, Id(0x3643B830, 0xD3E1, 0x11CD, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A),
     Id(0x13F7A4C0, 0x0ED9, 0x11CE, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A)},
    {0, Id(0xDA02A6D0, 0xC991, 0x11CD, 0xB0, 0x2F, 0x08, 0x00, 0x36, 0x01, 0xBE, 0x3A),
     Id(0x13F7A4C1, 0x0ED9, 0x11CE, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A)},
    {0, Id(0xF875B4A0, 0xD97A, 0x11CD, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A),
     Id(0x7EE11090, 0x396D, 0x11CF, 0xAF, 0x5B, 0x08, 0x00, 0x36, 0x01, 0xB0, 0x7A)},
    {0, Id(0x3750D460, 0x90EB, 0x11CE, 0x97, 0x6E, 0x08, 0x00, 0x36, 0x01, 0xE2, 0x6D),
     Id(0x390FA150, 0x36F8, 0x11CF, 0xAF, 0x57, 0x08, 0x00, 0x36, 0x01, 0xB0, 0x7A)},
    {0, Id(0x719C2A5E, 0xB6B5, 0x11CE, 0xB6, 0x56, 0x08, 0x00, 0x36, 0xD7, 0x21, 0x02),
     Id(0x666BB580, 0x2FB7, 0x11CF, 0xB5, 0x9C, 0x08, 0x00, 0x36, 0x79, 0x80, 0x02)},
    {0, Id(0x9D650A00, 0xD3E1, 0x11CD, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A),
     Id(0x721C1D40, 0xFCD2, 0x11CD, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A)},
    {0, Id(0x902AD280, 0xD3E1, 0x11CD, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A),
     Id(0xCE7E5D70, 0x0ED8, 0x11CE, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A)},
    {0, Id(0xA3494010, 0xD3E1, 0x11CD, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A),
     Id(0x04FDB350, 0x0ED9, 0x11CE, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A)},
    {0, Id(0xDE359E40, 0x1278, 0x11CE, 0x97, 0x6E, 0x08, 0x00, 0x36, 0x01, 0xE2, 0x6D),
     Id(0xAF87F2F0, 0x4B48, 0x11CE, 0x9E, 0x03, 0x08, 0x00, 0x36, 0x68, 0xF8, 0x01)},
    {0, Id(0x98F8BC10, 0xD3E1, 0x11CD, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A),
     Id(0x0ADEDB00, 0x0ED9, 0x11CE, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A)},
    {0, Id(0xCEF99550, 0x4B0A, 0x11CE, 0x97, 0x6E, 0x08, 0x00, 0x36, 0x01, 0xE2, 0x6D),
     Id(0xFC2FC9C0, 0x0ED8, 0x11CE, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A)},
    {0, Id(0x1D1928C0, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46),
     Id(0xA389EF00, 0x2EE5, 0x11CE, 0x9C, 0x0B, 0x08, 0x00, 0x36, 0x25, 0x33, 0x02)},
    // modify: leader, balloon
    {0, Id(0x54B91390, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46),
     Id(0x5D722D6A, 0x2903, 0x11CF, 0xA0, 0x2A, 0x08, 0x00, 0x36, 0x01, 0xD9, 0xEF)},
    {0, Id(0x16E812A2, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46),
     Id(0x5D722D48, 0x2903, 0x11CF, 0xA0, 0x2A, 0x08, 0x00, 0x36, 0x01, 0xD9, 0xEF)},
    // defaults: delete, copy, cut, paste
    {4, GUID_NULL, Id(0x02ABCDD0, 0x2F25, 0x11CE, 0x83, 0xC5, 0x08, 0x00, 0x36, 0x01, 0xA7, 0x4E)},
    {5, GUID_NULL, Id(0x66919460, 0x33C8, 0x11CE, 0x8B, 0xA4, 0x08, 0x00, 0x36, 0x24, 0xFC, 0x01)},
    {6, GUID_NULL, Id(0x7E673010, 0x33C8, 0x11CE, 0x8B, 0xA4, 0x08, 0x00, 0x36, 0x24, 0xFC, 0x01)},
    {7, GUID_NULL, Id(0x9EBFD520, 0x33C8, 0x11CE, 0x8B, 0xA4, 0x08, 0x00, 0x36, 0x24, 0xFC, 0x01)},
};

// Type 4 with GUID_NULL gives "CommandAssociations\4\Default"; with an element class, the
// formatted GUID takes the place of "Default". Changing this format would cut off associations
// that are already stored.
std::wstring SetOf(int type, REFCLSID element) {
  const std::wstring which = element == GUID_NULL ? L"Default" : com::FormatGuid(element);
  return L"CommandAssociations\\" + std::to_wstring(type) + L"\\" + which;
}

// Reads one association back from its set. Nullopt means that nothing is stored, which lets Answer
// go on to the built-in table.
std::optional<Association> Stored(int type, REFCLSID element) {
  const std::wstring set = SetOf(type, element);
  std::optional<DWORD> kind = prefkeeper::PrefStore::ReadDword(set, L"Kind");
  // Kind alone decides whether an association exists. Without it the other values are not even
  // read.
  if (!kind) return std::nullopt;
  Association association;
  association.kind = static_cast<int>(*kind);
  if (auto text = prefkeeper::PrefStore::ReadString(set, L"Class")) {
    // Text that does not parse as a GUID gives GUID_NULL; the association still counts as stored.
    association.clsid = com::ParseGuid(*text).value_or(GUID_NULL);
  }
  // A missing string reads as an empty one, so the caller can not tell the two apart.
  association.library = prefkeeper::PrefStore::ReadString(set, L"Library").value_or(L"");
  association.macro = prefkeeper::PrefStore::ReadString(set, L"Macro").value_or(L"");
  association.arguments = prefkeeper::PrefStore::ReadString(set, L"Arguments").value_or(L"");
  return association;
}

// Matches type and element exactly. An element class without a row does not fall back to the
// default row of its type.
std::optional<Association> BuiltInFor(int type, REFCLSID element) {
  for (const BuiltIn& entry : kBuiltIns) {
    if (entry.type == type && entry.element == element) {
      Association association;
      association.kind = KalCmdAssocPrefs::CommandClass;
      association.clsid = entry.command;
      return association;
    }
  }
  return std::nullopt;
}

// The lookup shared by both Find methods. The kind and clsid pointers are required, while each of
// the three string pointers may be null when the caller has no use for it.
HRESULT Answer(int type, REFCLSID element, int* kind, CLSID* clsid, std::wstring* library, std::wstring* macro,
               std::wstring* arguments) {
  if (!kind || !clsid) return E_POINTER;
  std::optional<Association> found = Stored(type, element);
  // A stored association hides the built-in one completely, even when its kind is NoCommand. That
  // is how a built-in command is switched off: store NoCommand for its pair, and the next line
  // answers kNoAssociation.
  if (!found) found = BuiltInFor(type, element);
  // Returns before any out parameter is written, so the caller's variables keep their old values.
  if (!found || found->kind == KalCmdAssocPrefs::NoCommand) return KalCmdAssocPrefs::kNoAssociation;
  *kind = found->kind;
  *clsid = found->clsid;
  if (library) *library = found->library;
  if (macro) *macro = found->macro;
  if (arguments) *arguments = found->arguments;
  return S_OK;
}

// Writes the values one after another. The first failure stops the later writes and is the result
// the caller gets.
HRESULT Store(int type, REFCLSID element, const Association& association) {
  const std::wstring set = SetOf(type, element);
  using prefkeeper::PrefStore;
  HRESULT hr = PrefStore::WriteDword(set, L"Kind", static_cast<DWORD>(association.kind));
  if (SUCCEEDED(hr)) hr = PrefStore::WriteString(set, L"Class", com::FormatGuid(association.clsid));
  if (SUCCEEDED(hr)) hr = PrefStore::WriteString(set, L"Library", association.library);
  if (SUCCEEDED(hr)) hr = PrefStore::WriteString(set, L"Macro", association.macro);
  if (SUCCEEDED(hr)) hr = PrefStore::WriteString(set, L"Arguments", association.arguments);
  return hr;
}

}  // namespace

HRESULT KalCmdAssocPrefs::FindAssociation(int type, REFCLSID elementClass, int* kind, CLSID* clsid,
                                          std::wstring* library, std::wstring* macro,
                                          std::wstring* arguments) const {
  // GUID_NULL is the key of the type's default, so without this test a null class would be
  // answered with the default association. A caller that wants the default as a fallback has to
  // call FindDefaultAssociation itself.
  if (elementClass == GUID_NULL) return kNoAssociation;
  return Answer(type, elementClass, kind, clsid, library, macro, arguments);
}

HRESULT KalCmdAssocPrefs::FindDefaultAssociation(int type, int* kind, CLSID* clsid, std::wstring* library,
                                                 std::wstring* macro, std::wstring* arguments) const {
  return Answer(type, GUID_NULL, kind, clsid, library, macro, arguments);
}

HRESULT KalCmdAssocPrefs::SetAssociation(int type, REFCLSID elementClass, const Association& association) {
  // Without this test a null class would overwrite the default of the type, which only
  // SetDefaultAssociation is meant to change.
  if (elementClass == GUID_NULL) return E_INVALIDARG;
  return Store(type, elementClass, association);
}

HRESULT KalCmdAssocPrefs::SetDefaultAssociation(int type, const Association& association) {
  return Store(type, GUID_NULL, association);
}

/*
 * Describes integer preferences by set, value name, default and range, and checks values against
 * that range on the way in and out of the registry. The factories build an IntPref from constants
 * or from a table row; Named turns a public name into a call of the right factory, or asks the
 * placement, options and annotation lookups. An IntPref holds only the description, never the
 * value, so Read and Write go to PrefStore each time and copies of one preference can not
 * disagree.
 */
#include "intpref.h"


#include <charconv>

#include "annotationpref.h"
#include "namedentry.h"
#include "optionspref.h"
#include "placementpref.h"
#include "prefstore.h"
#include "win/types.h"

namespace prefkeeper {
namespace {

constexpr DWORD kOff = 0;
constexpr DWORD kOn = 1;
// Indexed by the number in "Color0" to "Color5". RGB puts red in the lowest byte, so RGB(255, 128,
// 0) is 0x0080FF, and 0xFFFFFF is the upper limit of a colour preference. If kColors grows without
// a new entry here, the added colour defaults to 0, black.
constexpr COLORREF kDefaultColors[IntPref::kColors] = {
    RGB(255, 255, 255),  // background
    RGB(255, 128, 0),    // highlight
    RGB(0, 0, 255),      // selection
    RGB(0, 160, 0),      // drafting cross
    RGB(255, 0, 255),    // fence and handles
    RGB(128, 128, 128),  // construction
};

// "ShowRelationship" and 8 give "ShowRelationship8". The value name carries the same number as the
// public name.
std::wstring Indexed(const wchar_t* stem, int index) { return stem + std::to_wstring(index); }

// A flag accepts exactly 0 and 1: a stored 2 reads as the default, and writing 2 gives
// E_INVALIDARG. WriteFlag turns other nonzero values into 1 first.
IntPref Flag(const wchar_t* set, const wchar_t* name, DWORD fallback) {
  return IntPref(set, name, fallback, kOff, kOn);
}

// The index of a name "<stem><digits>" when it lies in [0, count).
std::optional<int> IndexAfter(std::string_view name, std::string_view stem, int count) {
  // The bare stem has no digits to read, so it is no indexed name.
  if (!name.starts_with(stem) || name.size() == stem.size()) return std::nullopt;
  int index = -1;
  const char* first = name.data() + stem.size();
  const char* last = name.data() + name.size();
  auto [end, error] = std::from_chars(first, last, index);
  // The digits must run to the end of the name, so "Color1x" is refused. from_chars accepts a
  // minus sign, hence the test for a negative index. With a count of 6, "Color5" gives 5 and
  // "Color6" gives nothing.
  if (error != std::errc() || end != last || index < 0 || index >= count) return std::nullopt;
  return index;
}

// A row of either table below, text box or dimension. The name is the registry value name, and the
// public name is the table's stem followed by it.
struct TextBoxIntEntry {
  const wchar_t* name;
  DWORD fallback;
  DWORD minimum;
  DWORD maximum;
};
// Each default must lie within its own range, because Read returns it without checking it.
constexpr TextBoxIntEntry kTextBoxInts[] = {
    {L"HorizontalJustification", 0, 0, 5},
    {L"VerticalJustification", 1, 0, 9},
    {L"TextBoxAlignment", 0, 0, 3},
    {L"FlowOri", 0, 0, 1},
    {L"Border", kOff, kOff, kOn},
    {L"Shadow", kOff, kOff, kOn},
    {L"Fill", kOff, kOff, kOn},
    {L"ParagraphSeparators", kOff, kOff, kOn},
    {L"BorderType", 1, 1, 24},
    {L"BorderColor", RGB(0, 0, 0), 0, 0xFFFFFF},
    {L"FillColor", RGB(255, 255, 255), 0, 0xFFFFFF},
};
// Named strips this stem before the search: "TextBoxBorderType" is looked up as "BorderType".
constexpr std::string_view kTextBoxStem = "TextBox";

// Set "Dimension" (KalPrefsDimension); the axis element is an element id (0: none).
constexpr TextBoxIntEntry kDimensionInts[] = {
    {L"Driving", kOn, kOff, kOn},
    {L"Jog", kOff, kOff, kOn},
    {L"HalfFull", kOff, kOff, kOn},
    {L"Axis", 1, 1, 3},
    {L"DisplayType", 1, 1, 7},
    {L"AxisElement", 0, 0, 0x7FFFFFFF},
    {L"ParameterPropertyPage", 0, 0, 0xFFFF},
};
constexpr std::string_view kDimensionStem = "Dimension";

// Points into the constant table, so the result stays valid; null when the name has no row.
const TextBoxIntEntry* FindDimensionInt(std::wstring_view name) { return NamedEntry(kDimensionInts, name); }

const TextBoxIntEntry* FindTextBoxInt(std::wstring_view name) { return NamedEntry(kTextBoxInts, name); }

}  // namespace

IntPref::IntPref(std::wstring set, std::wstring name, DWORD fallback, DWORD minimum, DWORD maximum)
    : set_(std::move(set)), name_(std::move(name)), fallback_(fallback), minimum_(minimum), maximum_(maximum) {}

// A stored value out of range is passed over but not corrected in the registry. ToleranceZone
// accepts 3 to 12 with default 4, so a stored 20 reads as 4 while Stored still gives 20.
DWORD IntPref::Read() const {
  std::optional<DWORD> stored = Stored();
  return stored && InRange(*stored) ? *stored : fallback_;
}

std::optional<DWORD> IntPref::Stored() const { return PrefStore::ReadDword(set_, name_); }

HRESULT IntPref::Write(DWORD value) const {
  if (!InRange(value)) return E_INVALIDARG;
  return PrefStore::WriteDword(set_, name_, value);
}

// The kind is not checked here; Named passes only 0 to 19.
IntPref IntPref::ShowRelationship(int kind) {
  const bool onByDefault = kind == 1 || kind == 8;  // connect, horizontal/vertical
  // The temporary string from Indexed lives until the end of the statement, and Flag has copied it
  // into the IntPref by then.
  return Flag(L"Tessel", Indexed(L"ShowRelationship", kind).c_str(), onByDefault ? kOn : kOff);
}
IntPref IntPref::RememberRelationship(int kind) {
  return Flag(L"Tessel", Indexed(L"RememberRelationship", kind).c_str(), kOn);
}
IntPref IntPref::ToleranceZone() { return IntPref(L"Tessel", L"ToleranceZone", 4, 3, 12); }
IntPref IntPref::IntentZone() { return IntPref(L"Tessel", L"IntentZone", 8, 3, 12); }
IntPref IntPref::ShowRelationshipOnPause() { return Flag(L"Tessel", L"ShowRelationshipOnPause", kOff); }
IntPref IntPref::ConstraintDisplay() { return Flag(L"Tessel", L"ConstraintDisplay", kOn); }
IntPref IntPref::DrivingDimensions() { return Flag(L"Tessel", L"DrivingDimensions", kOff); }
IntPref IntPref::LastActivePage() { return IntPref(L"Tessel", L"LastActivePage", 0, 0, 1); }
// Has the same value name as LastActivePage but lies in another set, so the two pages are kept
// apart.
IntPref IntPref::DisplayControlPage() { return IntPref(L"DisplayControl", L"LastActivePage", 0, 0, 1); }
IntPref IntPref::LocateTopDown() { return Flag(L"Locate", L"LocateTopDown", kOn); }
IntPref IntPref::FenceInside() { return Flag(L"Locate", L"FenceInside", kOn); }
IntPref IntPref::CopySetting() { return Flag(L"Change", L"CopySetting", kOff); }
IntPref IntPref::DraftingMachineShown() { return Flag(L"Precision", L"DraftingMachineShown", kOff); }
IntPref IntPref::DraftingMachineStarted() { return Flag(L"Precision", L"DraftingMachineStarted", kOn); }
IntPref IntPref::DraftingMachineInstalled() { return Flag(L"Precision", L"DraftingMachineInstalled", kOff); }
IntPref IntPref::DraftingMachineXLocked() { return Flag(L"Precision", L"DraftingMachineXLocked", kOff); }
IntPref IntPref::DraftingMachineYLocked() { return Flag(L"Precision", L"DraftingMachineYLocked", kOff); }
IntPref IntPref::InitializeOriginAtCommandStart() {
  return Flag(L"Precision", L"InitializeOriginAtCommandStart", kOff);
}
IntPref IntPref::GridOn() { return Flag(L"Precision", L"GridOn", kOff); }
// The default of 25400 millionths is 0.0254 of a model unit. The minimum of 1 keeps a spacing of
// zero from being read or written.
IntPref IntPref::GridSpacing() { return IntPref(L"Precision", L"GridSpacing", 25400, 1, 1000000000); }
IntPref IntPref::GridDisplay() { return Flag(L"Precision", L"GridDisplay", kOff); }
IntPref IntPref::TextBox(std::wstring_view name) {
  const TextBoxIntEntry* entry = FindTextBoxInt(name);
  // A name without a row gives a preference whose range is just 0: it reads as 0, and writing
  // anything else gives E_INVALIDARG. Named avoids this case by searching the table first.
  if (!entry) return IntPref(L"TextBox", std::wstring(name), 0, 0, 0);
  return IntPref(L"TextBox", entry->name, entry->fallback, entry->minimum, entry->maximum);
}
IntPref IntPref::Dimension(std::wstring_view name) {
  const TextBoxIntEntry* entry = FindDimensionInt(name);
  if (!entry) return IntPref(L"Dimension", std::wstring(name), 0, 0, 0);
  return IntPref(L"Dimension", entry->name, entry->fallback, entry->minimum, entry->maximum);
}
IntPref IntPref::DisableGroupCreation() {
  // The range covers every DWORD, so no stored value is replaced by the default.
  return IntPref(L"DimensionBehavior", L"DisableGroupCreation", 0, 0, 0xFFFFFFFF);
}
IntPref IntPref::OffsetChain() { return Flag(L"Offset", L"ChainSetting", kOn); }
IntPref IntPref::OffsetFromPrevious() { return Flag(L"Offset", L"FromPrevious", kOff); }
IntPref IntPref::TextParameterPropertyPage() { return IntPref(L"Text", L"ParameterPropertyPage", 0, 0, 0xFFFF); }
IntPref IntPref::PaperUnits() { return IntPref(L"General", L"PaperUnits", 0, 0, 0xFFFFFFFF); }
IntPref IntPref::PaperUnitsPrecision() { return IntPref(L"General", L"PaperUnitsPrecision", 0, 0, 0xFFFFFFFF); }
// The index goes straight into the colour table, so the caller must keep it in 0 to 5, as Named
// does through IndexAfter.
IntPref IntPref::Color(int index) {
  return IntPref(L"Color", Indexed(L"Color", index), kDefaultColors[index], 0, 0xFFFFFF);
}
IntPref IntPref::UseSystemColor(int index) {
  return Flag(L"Color", Indexed(L"UseSystemColor", index).c_str(), kOff);
}

std::optional<IntPref> IntPref::Named(std::string_view name) {
  // The stem alone does not decide: "ShowRelationshipOnPause" begins with it too, but "OnPause" is
  // no number, so the name falls through to its own test below.
  if (auto kind = IndexAfter(name, "ShowRelationship", kRelationshipKinds)) return ShowRelationship(*kind);
  if (auto kind = IndexAfter(name, "RememberRelationship", kRelationshipKinds)) return RememberRelationship(*kind);
  if (auto index = IndexAfter(name, "Color", kColors)) return Color(*index);
  if (auto index = IndexAfter(name, "UseSystemColor", kColors)) return UseSystemColor(*index);
  if (name == "ToleranceZone") return ToleranceZone();
  if (name == "IntentZone") return IntentZone();
  if (name == "ShowRelationshipOnPause") return ShowRelationshipOnPause();
  if (name == "ConstraintDisplay") return ConstraintDisplay();
  if (name == "DrivingDimensions") return DrivingDimensions();
  if (name == "LastActivePage") return LastActivePage();
  // The public name differs from the value name here, because plain "LastActivePage" already
  // stands for the preference in the set "Tessel".
  if (name == "DisplayControlLastActivePage") return DisplayControlPage();
  if (name == "LocateTopDown") return LocateTopDown();
  if (name == "FenceInside") return FenceInside();
  if (name == "CopySetting") return CopySetting();
  if (name == "DraftingMachineShown") return DraftingMachineShown();
  if (name == "DraftingMachineInstalled") return DraftingMachineInstalled();
  if (name == "InitializeOriginAtCommandStart") return InitializeOriginAtCommandStart();
  if (name == "GridOn") return GridOn();
  if (name == "GridSpacing") return GridSpacing();
  if (name == "GridDisplay") return GridDisplay();
  if (name == "PaperUnits") return PaperUnits();
  if (name == "PaperUnitsPrecision") return PaperUnitsPrecision();
  if (name == "OffsetChainSetting") return OffsetChain();
  if (name == "OffsetFromPrevious") return OffsetFromPrevious();
  if (name == "TextParameterPropertyPage") return TextParameterPropertyPage();
  if (name == "DisableGroupCreation") return DisableGroupCreation();
  // These lookups come before the two stems below, so a name that one of them knows is answered
  // there even if it begins with "Dimension" or "TextBox".
  if (auto placement = PlacementInt(name)) return placement;
  if (auto options = OptionsInt(name)) return options;
  if (auto annotation = AnnotationInt(name)) return annotation;
  if (name.starts_with(kDimensionStem)) {
    const std::wstring valueName(name.begin() + kDimensionStem.size(), name.end());
    // "DimensionAxis" leaves "Axis", which has a row. A remainder without a row must go on to the
    // tests below, not become the preference with the range 0 that Dimension would build for it.
    if (FindDimensionInt(valueName)) return Dimension(valueName);
  }
  if (name.starts_with(kTextBoxStem)) {
    const std::wstring valueName(name.begin() + kTextBoxStem.size(), name.end());
    if (FindTextBoxInt(valueName)) return TextBox(valueName);
  }
  return std::nullopt;
}

}  // namespace prefkeeper

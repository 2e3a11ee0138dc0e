/*
 * Places an image frame by the drawing's working units. ReadWorkingUnits takes the units from the
 * sheet's attribute sets, and UnitsPlacement starts from the module's remembered copy, asking in a
 * dialog when none was found. The picture's pixel-to-world transform is then decomposed: without
 * skew the frame itself is scaled, turned and moved, and with skew the frame is laid upright over
 * the picture's bounding box while the picture gets the remaining transform of its own. Matrices
 * act on row vectors, so the left factor of a product applies first.
 */
#include "workunit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <string>
#include <vector>

#include "basekit/errors.h"
#include "basekit/units.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/attribute_set_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/embedding.h"
#include "drawcore/eng.h"
#include "imagecmd.h"
#include "numerics/numerics.h"
#include "picinsert/picinsert.h"
#include "piclib.h"
#include "resfile/utf8.h"

namespace {

constexpr char kWorkUnitSource[] = "dcx\\image\\workunit";
constexpr char kGlobalsSetName[] = "MSTN_GLOBALS";
constexpr ULONG kFirstBufferBytes = 4096;
constexpr double kSmall = 1e-6;

HRESULT ReportWorkUnit(HRESULT hr, int line) { return HRerr(hr, nullptr, kWorkUnitSource, line); }

// An angle brought into [0, 2π).
double Positive(double angle) { return angle < 0 ? angle + 2 * std::numbers::pi : angle; }

double IntegerValue(const VexAttrHandle& attribute) {
  std::int32_t value = 0;
  // The value is copied as bytes, so its address needs no alignment; an attribute without a value
  // reads as 0.
  if (attribute.value) std::memcpy(&value, attribute.value, sizeof value);
  return value;
}

double DoubleValue(const VexAttrHandle& attribute) {
  double value = 0;
  if (attribute.value) std::memcpy(&value, attribute.value, sizeof value);
  return value;
}

std::wstring TextValue(const VexAttrHandle& attribute, VexAttrSchema* context) {
  char buffer[256] = "";
  void* spill = nullptr;
  char* text = nullptr;
  if (FAILED(EngAttrValueToText(&attribute, context, sizeof buffer, buffer, sizeof buffer, &spill, &text)) || !text)
    return {};
  // Converted before the spill memory is freed, since text may point into it when the value does
  // not fit the buffer.
  std::wstring wide = resfile::Utf8ToWideLossy(text);
  if (spill) CoTaskMemFree(spill);
  return wide;
}

// The values of one "MSTN_GLOBALS" set over the defaults.
HRESULT ReadGlobals(IVexAttributeSets* set, VexAttrSchema* context, WorkingUnits& units) {
  // Starting from the defaults means that a value this set lacks is not carried over from an
  // earlier set.
  units = WorkingUnits{};
  units.found = true;
  std::vector<char> buffer;
  ULONG needed = kFirstBufferBytes;
  void* table = nullptr;
  HRESULT hr = TYPE_E_BUFFERTOOSMALL;
  // The starting value of hr makes the loop run once; after that, TYPE_E_BUFFERTOOSMALL repeats
  // the read with the size reported in needed.
  while (hr == TYPE_E_BUFFERTOOSMALL) {
    try {
      buffer.resize(needed);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    hr = set->ReadContents(buffer.data(), static_cast<ULONG>(buffer.size()), &needed, &table);
  }
  if (FAILED(hr)) return ReportWorkUnit(hr, __LINE__);
  const auto* attributes = static_cast<const VexAttrTable*>(table);
  for (ULONG i = 0; attributes && i < attributes->count; ++i) {
    const VexAttrHandle& attribute = *attributes->handles[i];
    const std::string name = EngAttrGetName(&attribute) ? EngAttrGetName(&attribute) : "";
    if (name == "MuVal") units.master = IntegerValue(attribute);
    else if (name == "SuVal") units.sub = IntegerValue(attribute);
    else if (name == "MuSuStr") ParseUnitAbbreviation(TextValue(attribute, context).c_str(), &units.unitCode);
    else if (name == "GoX") units.originX = DoubleValue(attribute);
    else if (name == "GoY") units.originY = DoubleValue(attribute);
  }
  return S_OK;
}

}  // namespace

WorkingUnits& ImageWorkingUnits() {
  // Built on the first call and shared by later callers; UnitsPlacement works on a copy, so the
  // answers from its dialog are not stored here.
  static WorkingUnits units;
  return units;
}

HRESULT ReadWorkingUnits(IUnknown* sheet, WorkingUnits& units) {
  units.found = false;
  com::Ref<IEnumUnknown> sets;
  // A sheet whose sets cannot be enumerated counts as one without working units: S_OK, with found
  // false and the other fields as they came in.
  if (FAILED(EngAttrEnumSets(sheet, sets.put(), 1)) || !sets) return S_OK;
  com::Ref<IVexPersistManager> document;
  VexAttrSchema* context = nullptr;
  HRESULT hr = EngGetObjectDocument(sheet, document.put());
  if (SUCCEEDED(hr) && document) hr = EngAttrGetSchema(document.get(), &context);
  if (FAILED(hr)) return ReportWorkUnit(hr, __LINE__);
  for (com::Ref<IUnknown> item; SUCCEEDED(hr) && sets->Next(1, item.put(), nullptr) == S_OK;) {
    com::Ref<IVexAttributeSets> set = COM_QUERY_AS(IVexAttributeSets, item.get());
    char* name = nullptr;
    if (!set || FAILED(set->GetName(&name)) || !name || std::strcmp(name, kGlobalsSetName) != 0) continue;
    hr = ReadGlobals(set.get(), context, units);  // a later set overrides an earlier one
  }
  // The schema is freed after the loop, because ReadGlobals needs it to turn attribute values into
  // text.
  if (context) EngAttrFreeSchema(context);
  return hr;
}

HRESULT ParseUnitAbbreviation(const wchar_t* text, int* code) {
  if (code) *code = UnitCodeOfAbbreviation(text);
  return S_OK;
}

// The second axis (a, b) gives the rotation, and the first axis (x, y), measured from it, the
// skew. With x, y, a, b = 3, 4, -4, 3 the rotation is atan2(4, 3) = 53.13° and the skew atan2(0,
// 25) = 0, so both scales are 5. With 1, 0, 1, 1 the rotation is 315° and the skew 45°.
HRESULT DecomposeTransform(const double* t, TransformDecomposition* out) {
  const double x = t[0], y = t[1], a = t[4], b = t[5];
  TransformDecomposition d;
  d.scaleX = std::sqrt(x * x + y * y);
  double skew = 0, rotation = 0;
  // The second axis is vertical here, so the rotation is 0 or 180°. For y = 0 the sign of x
  // decides: x = -1 gives 180°.
  if (std::fabs(a) <= kSmall) {
    skew = std::fabs(y) > kSmall ? Positive(std::atan2(y, x)) : 0.0;
    const bool forward = std::fabs(y) > kSmall ? x / std::cos(skew) > 0 : x > 0;
    rotation = forward ? 0.0 : std::numbers::pi;
  } else if (std::fabs(b) > kSmall) {
    rotation = Positive(std::atan2(-a, b));
    // The two arguments are the sine and cosine of the first axis's angle less the rotation, times
    // both lengths. Mirrored axes such as 3, 4, 4, -3 give 180° here, not 0.
    skew = Positive(std::atan2(y * b + x * a, x * b - y * a));
  } else {
    // The second axis is horizontal here, so the rotation is 90° or 270°. For x, y, a, b = 0, 2,
    // -3, 0 the skew is 0 and the rotation 90°, and scaleY below becomes 3 / (1 · 1) = 3.
    skew = std::fabs(x) > kSmall ? Positive(std::atan2(-x, y)) : 0.0;
    const bool up = std::fabs(x) > kSmall ? y / std::cos(skew) > 0 : y > 0;
    rotation = up ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
  }
  // After a quarter turn b and the cosine of the rotation are both near 0, so the division goes
  // through -a and the sine instead. A divisor of exactly 0 gives a scale of 0, not an infinity.
  const double divisor =
      std::fabs(b) > kSmall ? std::cos(skew) * std::cos(rotation) : std::sin(rotation) * std::cos(skew);
  d.scaleY = divisor == 0 ? 0.0 : (std::fabs(b) > kSmall ? b : -a) / divisor;
  d.skew = skew * 180 / std::numbers::pi;
  d.rotation = rotation * 180 / std::numbers::pi;
  d.translation[0] = t[12];
  d.translation[1] = t[13];
  if (out) *out = d;
  return S_OK;
}

// ---- The working-units placements of the image command --------------------------------------

namespace {

// One unit of the code in database units, over the master and sub-units values.
double UnitFactor(const WorkingUnits& units) {
  double unit = 0;
  // When the conversion fails, one unit counts as one database unit.
  if (!ConvertUnitToDbu(UOM_TYPE_LENGTH, 1.0, &unit, units.unitCode)) unit = 1.0;
  const double per = units.master * units.sub;
  // With master 10 and sub 100 the unit is divided by 1000; a product of 0 leaves it undivided.
  return per != 0 ? unit / per : unit;
}

// The reference corner's offset from the frame's lower-left corner by origin code.
tagGPosition ReferenceOffset(int originCode, double w, double h) {
  // The offsets are negative because they bring the reference corner to the origin: in a 4 by 3
  // frame, code 1 gives (-4, -3), which takes the upper-right corner (4, 3) to (0, 0).
  switch (originCode) {
    case 0: case 4: return {0, -h, 0};
    case 1: case 5: return {-w, -h, 0};
    case 3: case 7: return {-w, 0, 0};
    default: return {0, 0, 0};
  }
}

}  // namespace

// S_FALSE: back to placing (nothing placed). Otherwise the frame is placed (S_OK) or the
// command ends.
HRESULT ImageCmd::UnitsPlacement() {
  if (!m_pView || !m_frame) return Report(E_POINTER);
  WorkingUnits units = ImageWorkingUnits();
  if (!units.found) {
    units = WorkingUnits{true, 1.0, 1.0, UOM_INCH, 0.0, 0.0};
    PictureLibrary library(PictureLibrary::KeyPathByProgramId());
    auto ask = library.Export<MuSuPuUIFunction>(kMuSuPuUI);
    // A library without the dialog function gives the answer 0, which ends the command; 1 goes on
    // with the values filled in.
    const int answer = ask ? ask(&units.master, &units.sub, &units.unitCode, &units.originX, &units.originY) : 0;
    if (answer == 2) return S_FALSE;
    if (answer != 1) return E_ABORT;  // the command ends without placing
  }
  double transform[16];
  std::copy(std::begin(m_picture.transform), std::end(m_picture.transform), transform);
  // The picture library counts pixel rows downwards from the upper-left pixel, as a world file
  // does; the placements take the second axis upwards from the reference corner, as the frame
  // draws the picture.
  transform[4] = -transform[4];
  transform[5] = -transform[5];
  // The origin is taken off in world units, before the factor c turns the translation into
  // database units.
  transform[12] -= units.originX;
  transform[13] -= units.originY;
  TransformDecomposition parts;
  DecomposeTransform(transform, &parts);
  // The matrices below hold one uniform scale, a rotation and a translation, which cannot express
  // a skew.
  if (std::fabs(parts.skew) > kSmall) return SkewedUnitsPlacement(units, transform);
  const double c = UnitFactor(units);
  const double px = m_picture.width, py = m_picture.height;
  // One factor serves both directions, so the frame keeps its proportions, and the larger one
  // wins. 1000 by 600 pixels at scale 0.5 and c = 1 in a 100 by 100 frame give 5 and 3, hence 5. A
  // side without length counts as 0 and is not divided by.
  const double factor = std::max(m_width > 0 ? px * parts.scaleX * c / m_width : 0.0,
                                 m_height > 0 ? py * parts.scaleY * c / m_height : 0.0);
  const tagGMatrix4 toCorner = NumMatrix4Translation(ReferenceOffset(m_picture.originCode, m_width, m_height));
  const tagGMatrix4 scaled = NumMatrix4Scaling(factor);
  const tagGMatrix4 turned = NumMatrix4RotationAbout(parts.rotation * std::numbers::pi / 180, {0, 0, 1}, {0, 0, 0});
  const tagGMatrix4 moved = NumMatrix4Translation({parts.translation[0] * c, parts.translation[1] * c, 0});
  // The reference corner must be at the origin before scaling and turning, since both leave the
  // origin fixed; the move to its world position comes last, so it is neither scaled nor turned.
  tagGMatrix4 whole = NumMatrix4Multiply(ToRangeOrigin(), toCorner);
  whole = NumMatrix4Multiply(NumMatrix4Multiply(NumMatrix4Multiply(whole, scaled), turned), moved);
  return ApplyTransform(whole);
}

HRESULT ImageCmd::SkewedUnitsPlacement(const WorkingUnits& units, const double* t) {
  const double c = UnitFactor(units);
  const double px = m_picture.width;
  const int code = m_picture.originCode;
  // With these codes the reference corner is an upper one, so the picture lies below it, at
  // negative v.
  const double py = code == 0 || code == 1 || code == 4 || code == 5 ? -m_picture.height : m_picture.height;
  double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
  // The four transformed corners give the bounding box. A 100 by 50 picture with t[0] = t[4] =
  // t[5] = 1, c = 1 and no translation has the x values 0, 100, 150 and 50, so the box is 150 by
  // 50.
  for (const auto& [u, v] : {std::pair{0.0, 0.0}, {px, 0.0}, {px, py}, {0.0, py}}) {
    const double x = (t[0] * u + t[4] * v + t[12]) * c, y = (t[1] * u + t[5] * v + t[13]) * c;
    low[0] = std::min(low[0], x), low[1] = std::min(low[1], y);
    high[0] = std::max(high[0], x), high[1] = std::max(high[1], y);
  }
  if (m_width <= 0 || m_height <= 0) return Report(E_INVALIDARG);
  const double across = (high[0] - low[0]) / m_width, up = (high[1] - low[1]) / m_height;
  const double frameFactor = std::max(across, up);
  // Written as a negation so that NaN is turned away as well as 0 and negative factors.
  if (!(frameFactor > 0) || !std::isfinite(frameFactor)) return Report(E_INVALIDARG);
  tagGMatrix4 frame = NumMatrix4Scaling(frameFactor);
  frame.m[15] = 1.0;
  frame.m[12] = low[0];
  frame.m[13] = low[1];
  // The frame is placed first; if that fails, the picture's own transform is not touched.
  HRESULT hr = ApplyTransform(NumMatrix4Multiply(ToRangeOrigin(), frame));
  if (FAILED(hr)) return hr;
  PictureLibrary library(PictureLibrary::KeyPathByProgramId());
  for (const char* name : {kPutScaledFlag, kPutShiftedFlag})
    if (auto put = library.Export<PutPictureFlagFunction>(name)) put(m_oleObject.get(), 0);
  // Pixels per frame length in the direction that set frameFactor. For the 150 by 50 box and a 100
  // by 50 frame, across = 1.5 exceeds up = 1, so ratio = 100 / 100 = 1.
  const double ratio = across > up ? px / m_width : m_picture.height / m_height;
  return HandPictureTransform(PictureOwnTransform(t, c, low, frameFactor, ratio));
}

// The picture's own transform: from the frame's own axes (natural lengths) through the
// picture's pixels (ratio pixels a length) and the world transform (t, c world to model)
// back into the frame's axes, undoing the frame's scale; the translation is the frame's
// lower-left corner, which the frame keeps itself.
tagGMatrix4 ImageCmd::PictureOwnTransform(const double* t, double c, const double* low, double frameFactor,
                                          double ratio) {
  tagGMatrix4 world{};
  // Entry 15 stays as it is: it is the homogeneous divisor, and scaling it too would cancel c.
  for (int i = 0; i < 16; ++i) world.m[i] = i < 15 ? t[i] * c : t[i];
  const tagGMatrix4 unframe = NumMatrix4Multiply(NumMatrix4Translation({-low[0], -low[1], 0}),
                                                 NumMatrix4Scaling(1.0 / frameFactor));
  tagGMatrix4 own = NumMatrix4Multiply(world, unframe);
  // In the same example entries 0 and 4 become 1 / 1.5 = 0.667, so the picture takes 66.7 of width
  // plus 33.3 of skew, which is the frame's 100.
  for (int i = 0; i < 15; ++i) own.m[i] *= ratio;
  own.m[12] = own.m[13] = own.m[14] = 0.0;
  own.m[15] = 1.0;
  return own;
}

HRESULT ImageCmd::HandPictureTransform(const tagGMatrix4& own) {
  tagGTransform3d converted{};
  if (!NumMatrix4Convert(own, &converted)) return Report(E_FAIL);
  com::Ref<IVexRelatedTransform> related = COM_QUERY_AS(IVexRelatedTransform, m_frame.get());
  if (!related) return Report(E_NOINTERFACE);
  // The graphic is marked before it changes; if marking fails, the transform is not set.
  HRESULT hr = MarkGraphicModified(m_frame.get(), IID_IVexGraphic);
  if (SUCCEEDED(hr)) hr = related->SetPictureTransform(&converted);
  return FAILED(hr) ? Report(hr) : S_OK;
}

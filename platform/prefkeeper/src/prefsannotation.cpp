/*
 * Holds the annotation preferences, which are reachable both by name and through the
 * KalPrefsAnnotation accessors. The integer settings are described once in a table, and macros
 * generate a getter and a setter for each, using the key as both method name and table name. Every
 * accessor first asks the engine for an injected failure under its own name, before it looks at
 * its arguments or the store. The balloon height and text are kept as text preferences and have
 * hand-written accessors.
 */
#include "prefkeeper/prefsannotation.h"

#include <cstring>
#include <string>

#include "com/runtime.h"
#include "drawcore/eng.h"
#include "annotationpref.h"
#include "namedentry.h"
#include "prefaccess.h"
#include "resfile/utf8.h"

namespace prefkeeper {

namespace {

// One integer setting: the value used when none is stored, and the inclusive range, all handed to
// IntPref as they stand.
struct AnnotationIntEntry {
  std::string_view name;
  DWORD fallback;
  DWORD minimum;
  DWORD maximum;
};

// The names must match the keys of the accessor macros below letter for letter. The helpers
// dereference the lookup without a test, so a key with no row here would be undefined behaviour.
constexpr AnnotationIntEntry kAnnotationInts[] = {
    {"BalloonLeaderLine", 1, 0, 1},
    {"BalloonBreakLine", 0, 0, 1},
    {"BalloonChain", 0, 0, 1},
    {"BalloonShape", 1, 0, 12},
    {"BalloonSides", 3, 3, 18},
    {"BalloonLengthRatio", 2, 0, 100},
    {"LeaderTerminatorType", 1, 0, 255},
    {"LeaderLeaderLine", 0, 0, 1},
    {"LeaderAutoShapeConnectionBehavior", 0, 0, 1},
    {"LeaderAlongBreakLineDirectionLock", 0, 0, 1},
    {"LeaderConnectObjectAttachmentLock", 0, 0, 1},
    {"LeaderStartObjectAttachmentLock", 0, 0, 1},
};

// Widens character by character, which is enough for the plain ASCII names of the table.
std::wstring AnnotationWide(std::string_view name) { return std::wstring(name.begin(), name.end()); }

}  // namespace

// The name may come from outside, so an unknown one gives nullopt.
std::optional<IntPref> AnnotationInt(std::string_view name) {
  const AnnotationIntEntry* entry = NamedEntry(kAnnotationInts, name);
  if (!entry) return std::nullopt;
  return IntPref(L"Annotation", AnnotationWide(name), entry->fallback, entry->minimum, entry->maximum);
}

std::optional<TextPref> AnnotationText(std::string_view name) {
  // The default text "2" agrees with the 2.0 that GetBalloonHeight falls back to; change both
  // together.
  if (name == "BalloonHeight") return TextPref(L"Annotation", L"BalloonHeight", L"2", true);
  if (name == "BalloonText") return TextPref(L"Annotation", L"BalloonText", L"", false);
  return std::nullopt;
}

}  // namespace prefkeeper

namespace {

// Builds the full method name, for example "KalPrefsAnnotation::GetBalloonShape", by which a
// failure can be requested. A failing result makes the accessor return at once.
HRESULT AnnotationFailure(const char* accessor) {
  return drawcore::InjectedEngineFailure((std::string("KalPrefsAnnotation::") + accessor).c_str());
}

// The name has to be a row of kAnnotationInts.
HRESULT ReadAnnotationInt(const char* accessor, std::string_view name, int* value) {
  if (HRESULT hr = AnnotationFailure(accessor); FAILED(hr)) return hr;
  return prefkeeper::ReadInt(*prefkeeper::AnnotationInt(name), value);
}

HRESULT WriteAnnotationInt(const char* accessor, std::string_view name, int value) {
  if (HRESULT hr = AnnotationFailure(accessor); FAILED(hr)) return hr;
  return prefkeeper::WriteInt(*prefkeeper::AnnotationInt(name), value);
}

// Takes the flag route of the preference helpers, where WriteAnnotationInt takes the number route;
// the reading side is shared.
HRESULT WriteAnnotationFlag(const char* accessor, std::string_view name, int on) {
  if (HRESULT hr = AnnotationFailure(accessor); FAILED(hr)) return hr;
  return prefkeeper::WriteFlag(*prefkeeper::AnnotationInt(name), on);
}

}  // namespace

// ANNOTATION_INT(BalloonShape, shape) defines GetBalloonShape and SetBalloonShape, both working on
// the table row "BalloonShape".
#define ANNOTATION_INT(Key, Arg)                                                                        \
  HRESULT KalPrefsAnnotation::Get##Key(int* Arg) const { return ReadAnnotationInt("Get" #Key, #Key, Arg); } \
  HRESULT KalPrefsAnnotation::Set##Key(int Arg) { return WriteAnnotationInt("Set" #Key, #Key, Arg); }
// Differs from ANNOTATION_INT only in that the setter goes through WriteAnnotationFlag.
#define ANNOTATION_FLAG(Key)                                                                            \
  HRESULT KalPrefsAnnotation::Get##Key(int* on) const { return ReadAnnotationInt("Get" #Key, #Key, on); } \
  HRESULT KalPrefsAnnotation::Set##Key(int on) { return WriteAnnotationFlag("Set" #Key, #Key, on); }

ANNOTATION_FLAG(BalloonLeaderLine)
ANNOTATION_FLAG(BalloonBreakLine)
ANNOTATION_FLAG(BalloonChain)
ANNOTATION_INT(BalloonShape, shape)
ANNOTATION_INT(BalloonSides, sides)
ANNOTATION_INT(BalloonLengthRatio, ratio)
ANNOTATION_INT(LeaderTerminatorType, type)
ANNOTATION_FLAG(LeaderLeaderLine)
ANNOTATION_FLAG(LeaderAutoShapeConnectionBehavior)
ANNOTATION_FLAG(LeaderAlongBreakLineDirectionLock)
ANNOTATION_FLAG(LeaderConnectObjectAttachmentLock)
ANNOTATION_FLAG(LeaderStartObjectAttachmentLock)

#undef ANNOTATION_INT
#undef ANNOTATION_FLAG

HRESULT KalPrefsAnnotation::GetBalloonHeight(double* height) const {
  if (HRESULT hr = AnnotationFailure("GetBalloonHeight"); FAILED(hr)) return hr;
  if (!height) return E_POINTER;
  // A stored height of zero or less is not usable and reads as 2.0.
  const double stored = prefkeeper::AnnotationText("BalloonHeight")->ReadLength();
  *height = stored > 0 ? stored : 2.0;
  return S_OK;
}

HRESULT KalPrefsAnnotation::SetBalloonHeight(double height) {
  if (HRESULT hr = AnnotationFailure("SetBalloonHeight"); FAILED(hr)) return hr;
  // Written as a negated comparison so that NaN is refused along with zero and negative heights.
  if (!(height > 0)) return E_INVALIDARG;
  return prefkeeper::AnnotationText("BalloonHeight")->WriteLength(height);
}

// The caller receives a UTF-8 copy to free with CoTaskMemFree. Past the null check the pointer is
// cleared first, so it stays null on failure; an empty text is a one-byte string, not null.
HRESULT KalPrefsAnnotation::GetBalloonText(char** text) const {
  if (HRESULT hr = AnnotationFailure("GetBalloonText"); FAILED(hr)) return hr;
  if (!text) return E_POINTER;
  *text = nullptr;
  std::string utf8;
  if (!resfile::WideToUtf8(prefkeeper::AnnotationText("BalloonText")->Read(), utf8)) return E_FAIL;
  *text = static_cast<char*>(CoTaskMemAlloc(utf8.size() + 1));
  if (!*text) return E_OUTOFMEMORY;
  std::memcpy(*text, utf8.c_str(), utf8.size() + 1);
  return S_OK;
}

HRESULT KalPrefsAnnotation::SetBalloonText(const char* text) {
  if (HRESULT hr = AnnotationFailure("SetBalloonText"); FAILED(hr)) return hr;
  std::wstring wide;
  // Null is taken as an empty text, while text that cannot be converted is refused and nothing is
  // written.
  if (!resfile::Utf8ToWide(text ? text : "", wide)) return E_INVALIDARG;
  return prefkeeper::AnnotationText("BalloonText")->Write(wide);
}

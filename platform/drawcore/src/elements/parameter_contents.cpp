/*
 * Carries parameter contents, each a text or a number with its unit type, through a COM enumerator
 * and back. Create copies an array into an enumerator, whose Next wraps one entry after another in
 * a new item object. DrainParameterContents goes the other way: it asks each item for its kind,
 * calls the getter for that kind and rebuilds the entry.
 */
#include "drawcore/parameter_contents.h"

#include "com/ref.h"
#include "com/simple_object.h"

namespace {

// One content handed out by the enumerator.
class ParameterContentItem final : public com::SimpleObject<IVexParameterContent> {
 public:
  explicit ParameterContentItem(VexParameterContent content)
      : SimpleObject(IID_IVexParameterContent), content_(std::move(content)) {}
  // An empty text succeeds with a null string, so callers must accept null together with S_OK. A
  // number fails here, as a text does in GetUomValue.
  HRESULT GetString(BSTR* text) override {
    if (!text) return E_POINTER;
    *text = nullptr;
    if (content_.IsUomValue()) return E_FAIL;
    if (content_.Text().empty()) return S_OK;
    *text = SysAllocString(content_.Text().c_str());
    return *text ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT GetUomValue(LONG* unitType, double* value) override {
    if (!unitType || !value) return E_POINTER;
    if (!content_.IsUomValue()) return E_FAIL;
    *unitType = content_.UnitType();
    *value = content_.Value();
    return S_OK;
  }
  HRESULT IsString() override { return content_.IsUomValue() ? S_FALSE : S_OK; }
  HRESULT IsUomValue() override { return content_.IsUomValue() ? S_OK : S_FALSE; }
  const VexParameterContent& Content() const { return content_; }

 private:
  VexParameterContent content_;
};

class ParameterContentEnum final : public com::SimpleObject<IVexEnumParameterContent> {
 public:
  explicit ParameterContentEnum(std::vector<VexParameterContent> contents)
      : SimpleObject(IID_IVexEnumParameterContent), contents_(std::move(contents)) {}
  HRESULT GetCount(LONG* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<LONG>(contents_.size());
    return S_OK;
  }
  // S_FALSE means fewer items than asked for: with three contents, two calls for 2 give 2 with
  // S_OK, then 1 with S_FALSE. The cursor moves on with each item.
  HRESULT Next(ULONG count, IUnknown** items, ULONG* fetched) override {
    if (!items && count > 0) return E_POINTER;
    ULONG given = 0;
    for (; given < count && cursor_ < contents_.size(); ++given)
      items[given] = new ParameterContentItem(contents_[cursor_++]);
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }

 private:
  std::vector<VexParameterContent> contents_;
  size_t cursor_ = 0;
};

}  // namespace

void VexParameterContent::Initialize() { *this = VexParameterContent(); }

// A null text counts as empty. The unit type and number of an earlier value stay stored behind the
// changed flag.
void VexParameterContent::SetString(const wchar_t* text) {
  m_bUom = false;
  m_strText = text ? text : L"";
}

void VexParameterContent::SetUomValue(LONG unitType, double value) {
  m_bUom = true;
  m_lUnitType = unitType;
  m_dValue = value;
  m_strText.clear();
}

// The entries are copied, so the caller's array needn't outlive the call. It may be null when
// count is 0.
HRESULT CInputParameterContents::Create(LONG count, const VexParameterContent* contents,
                                        IVexEnumParameterContent** enumerator, LONG) {
  if (!enumerator) return E_POINTER;
  *enumerator = nullptr;
  if (count < 0) return E_INVALIDARG;
  if (count > 0 && !contents) return E_POINTER;
  *enumerator = new ParameterContentEnum(std::vector<VexParameterContent>(contents, contents + count));
  return S_OK;
}

namespace drawcore {

// A null enumerator counts as an empty list. On false, out holds the entries read before the
// failing one.
bool DrainParameterContents(IVexEnumParameterContent* contents, std::vector<VexParameterContent>& out) {
  out.clear();
  if (!contents) return true;
  for (;;) {
    IUnknown* item = nullptr;
    if (contents->Next(1, &item, nullptr) != S_OK || !item) return true;
    // Held from here on, so that the item is released on each way out of this round.
    auto held = com::Ref<IUnknown>::Adopt(item);
    auto content = COM_QUERY_AS(IVexParameterContent, item);
    if (!content) return false;
    VexParameterContent copy;
    if (content->IsUomValue() == S_OK) {
      LONG unitType = 0;
      double value = 0;
      if (FAILED(content->GetUomValue(&unitType, &value))) return false;
      copy.SetUomValue(unitType, value);
    } else {
      BSTR text = nullptr;
      if (FAILED(content->GetString(&text))) return false;
      // The null string that stands for an empty text becomes an empty text again here.
      copy.SetString(text);
      SysFreeString(text);
    }
    out.push_back(std::move(copy));
  }
}

}  // namespace drawcore

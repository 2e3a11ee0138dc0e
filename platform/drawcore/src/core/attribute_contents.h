// What IVexAttributeSets hands out and takes: a set's contents laid out in a caller's buffer
// (a VexAttrTable, the handles, then their names, type texts and values), and attribute values
// to and from text in the session's user locale.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "drawcore/attribute_set_interfaces.h"
#include "drawcore/attributes.h"

namespace drawcore {

// Lays the first count values out in buffer (null: only measures); the size the layout takes.
size_t LayOutAttributes(const std::deque<AttributeValue>& values, size_t count, std::byte* buffer);
// The value of a handle as text: texts as they are, scalars converted, arrays in braces.
HRESULT AttributeHandleText(const VexAttrHandle& handle, std::wstring* text);
// A value and its description parsed from text for a definition; the conversion's error
// when the text does not convert, E_INVALIDARG for a definition of no storable type.
HRESULT ParseAttributeText(const AttrDef& definition, std::wstring_view text, VARIANT* value,
                           AttributeDescription* description);
// The dump of attribute sets (an element's or a sheet's "attributeSets"): per set its name, its
// values by name and each attribute with its description.
nlohmann::json AttributeSetsJson(const AttributeSets& sets);
// The description of a value written by definition alone (no value).
HRESULT DescribeDefinition(const AttrDef& definition, AttributeDescription* description);

}  // namespace drawcore

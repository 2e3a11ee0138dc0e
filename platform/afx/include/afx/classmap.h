// What every table a class keeps of itself (its messages, interfaces, dispatch members or
// event sinks) is written with: the declaration in the class, the head that opens its
// entries and the tail that closes them with the table's last entry and chains the table to
// its base class's. Each table's own macros name its map type and accessor and the entry
// type it holds.
#pragma once

#define AFX_DECLARE_CLASS_MAP(MapType, Accessor) \
 protected:                                       \
  static const MapType* GetThis##Accessor();      \
  const MapType* Get##Accessor() const override;

#define AFX_BEGIN_CLASS_MAP(theClass, baseClass, MapType, Accessor, EntryType)  \
  const MapType* theClass::Get##Accessor() const { return GetThis##Accessor(); } \
  const MapType* theClass::GetThis##Accessor() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                 \
    using TheBaseClass = baseClass;                                              \
    static const EntryType _mapEntries[] = {

// The arguments after the accessor are the last entry's fields.
#define AFX_END_CLASS_MAP(MapType, Accessor, ...)                                         \
  {__VA_ARGS__}};                                                                         \
  static const MapType classMap = {&TheBaseClass::GetThis##Accessor, &_mapEntries[0]}; \
  return &classMap;                                                                       \
  }

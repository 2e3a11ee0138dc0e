// The elements a fence selects, for the locators of the select tool and of the commands
// that gather elements: the fence's corners (device pixels, in any order) make a rectangle,
// located through VexBranchLocate2d or VexLeafLocate2d.
//
// Top-level locate: each top-level result that passes the fence test is taken (a result
// marked kVexLocateMember never is). Leaf locate: each leaf result that passes the fence
// test is taken as it is when unmarked; a marked one climbs to its composite (through marked
// composites, each of which must pass the fence test too) and takes the first unmarked one
// once per locate, however many of its members the fence holds; a marked result of the top
// level or one that climbs past it is dropped.
//
// Every element taken passes the caller's filter and goes into elements as its IUnknown,
// with one reference for the caller. A failing walk ends the locate with the elements taken
// so far and answers the failure.
#pragma once

#include <functional>

#include "basekit/vexarray.h"
#include "verbframe/vexlocate2d.h"

class VexFenceLocate2d {
 public:
  using FenceTest = std::function<bool(const tagVexLOCATERESULT& result)>;
  // S_OK with *excluded set for an element the caller keeps out; a failure ends the locate.
  using ElementFilter = std::function<HRESULT(IUnknown* element, bool* excluded)>;

  VexFenceLocate2d(FenceTest passes, ElementFilter filter) : passes_(std::move(passes)), filter_(std::move(filter)) {}

  HRESULT Locate(IUnknown* view, POINT corner1, POINT corner2, bool leaf, VexArray<IUnknown*, IUnknown*>& elements);

 private:
  HRESULT LocateTopLevel(IUnknown* view, const RECT& fence, VexArray<IUnknown*, IUnknown*>& elements);
  HRESULT LocateLeaves(IUnknown* view, const RECT& fence, VexArray<IUnknown*, IUnknown*>& elements);
  HRESULT Take(IUnknown* element, VexArray<IUnknown*, IUnknown*>& elements);

  FenceTest passes_;
  ElementFilter filter_;
};

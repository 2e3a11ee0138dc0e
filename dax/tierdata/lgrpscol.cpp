/*
 * Binds the shared manager collection to the class and interface ids of groups.
 */
#include "lgrpscol.h"

namespace {
constexpr const char kSource[] = "dax\\tierdata\\lgrpscol.cpp";
}  // namespace

LayerGroupsCollection::LayerGroupsCollection(IUnknown*)
    : LayerManagerCollection(CLSID_LayerGroupsCollection, IID_ILayerGroupsCollection, DIID_LayerGroups) {}

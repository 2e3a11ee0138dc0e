#include "lgrpscol.h"

LayerGroupsCollection::LayerGroupsCollection(IUnknown*)
    : LayerManagerCollection(CLSID_LayerGroupsCollection, IID_ILayerGroupsCollection, DIID_LayerGroups) {}

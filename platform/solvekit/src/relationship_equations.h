// What each kind of relationship asks of the geometry, as sketch equations and locks.
#pragma once

#include <vector>

#include "element_entities.h"
#include "solvekit/solvekit.h"

namespace solvekit {

// Makes the entities the relationship's members stand for (before tiers are set).
void BindMembers(const RelationshipSpec& spec, ElementEntities& entities);
// Adds the relationship's equations (their indices to equations, unless it is null) and
// locks; false when its members do not fit its kind (nothing is added then). What it adds
// follows the sketch's last equation, in one run.
bool AddRelationshipEquations(const RelationshipSpec& spec, ElementEntities& entities, Sketch& sketch,
                              std::vector<int>* equations);
// The relationship a driving dimension stands for; false for anything else (driven ones too).
bool DrivingDimensionSpec(IUnknown* element, RelationshipSpec* spec);

class Relationship;
// Whether a solve can hold a relationship just made, with everything connected to it: a
// trial on a sketch of its own that leaves the drawing as it is.
bool ComponentCanHold(Relationship* made);

}  // namespace solvekit

/*
 * Links each component into its owner's list when constructed and out of it when destroyed, so an
 * owner frees only what it still owns and nothing is deleted twice.
 */
#include "classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  if (FOwner) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
  while (!FComponents.empty()) delete FComponents.back();  // each one unlinks itself
  if (FOwner) std::erase(FOwner->FComponents, this);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  auto found = std::find_if(FComponents.begin(), FComponents.end(),
                            [name](const TComponent* c) { return c->Name() == name; });
  return found == FComponents.end() ? nullptr : *found;
}

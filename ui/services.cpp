/*
 * Keeps one global backend pointer, which InstallServices must set before anything calls Services.
 */
#include "services.h"

#include <stdexcept>

namespace {
TServices* gServices = nullptr;
}

TServices& Services() {
  if (!gServices) throw std::logic_error("no user interface backend is installed");
  return *gServices;
}

void InstallServices(TServices* services) { gServices = services; }

// The settings of a program under HKEY_CURRENT_USER\Software\NAME.
#pragma once

#include <memory>
#include <string_view>

#include "settings.h"

std::unique_ptr<TSettings> OpenRegistrySettings(std::string_view name);

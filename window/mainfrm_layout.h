// The main window's layout, as a form file would hold it.
#pragma once

#include "layout.h"

const TFormDesc& Form1Layout();

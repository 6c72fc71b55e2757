#include "glibc_build.h"

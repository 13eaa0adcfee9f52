// The object model is interfaces only; this unit checks that the headers stand alone.
#include "vbide/vbide.h"

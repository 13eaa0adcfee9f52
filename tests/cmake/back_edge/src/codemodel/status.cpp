// A codemodel file that uses the generator above it: the layer check refuses it.
#include "generator/insertion.h"
#include "util/vbstring.h"

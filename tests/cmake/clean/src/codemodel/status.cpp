// A codemodel file that uses only what lies below it.
#include "codemodel/routine.h"
#include "util/vbstring.h"

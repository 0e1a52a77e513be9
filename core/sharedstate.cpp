#include "core/sharedstate.h"

#include "platform/fakes/fixedscreen.h"

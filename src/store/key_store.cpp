#include "store/key_store.h"

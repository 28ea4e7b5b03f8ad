bool fromA() { return true; }

bool fromA() { return false; }

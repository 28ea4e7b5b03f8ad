bool runTest() { return true; }

// The shared library is made of the folders' objects; this unit is empty.

// Placeholder so that the library has a source until its parts land.

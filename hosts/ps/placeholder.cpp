// The adapter of this plug-in file is not written yet; the file holds the
// shared framework only.

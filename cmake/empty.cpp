// Keeps a library buildable while its sources are still to come.

// Keeps a library whose folder holds no unit yet buildable.

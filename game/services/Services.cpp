// Placeholder translation unit; the services live beside it.

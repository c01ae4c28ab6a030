// Placeholder so the system library exists before any system source does.

window.__tlPage = { loaded: Date.now() };

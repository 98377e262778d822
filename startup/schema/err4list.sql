-- The engine's error catalogue (err4list.mdb).
CREATE TABLE IF NOT EXISTS errtype (
  errtype_id TEXT COLLATE NOCASE,
  errtype TEXT
);
CREATE TABLE IF NOT EXISTS errmain (
  errcode TEXT COLLATE NOCASE,
  outline TEXT
);

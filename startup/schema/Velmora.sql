-- The learner's database (Velmora.mdb). Text key columns compare without case.
CREATE TABLE IF NOT EXISTS oksentence (
  sid TEXT COLLATE NOCASE,
  okFlag TEXT,
  sentence TEXT,
  sDate TEXT,
  upload TEXT,
  essayId TEXT COLLATE NOCASE,
  essaySId TEXT COLLATE NOCASE,
  haveHtm TEXT
);
CREATE INDEX IF NOT EXISTS oksentence_date ON oksentence(sDate);
CREATE INDEX IF NOT EXISTS oksentence_essay ON oksentence(essayId);
CREATE INDEX IF NOT EXISTS oksentence_sid ON oksentence(sid);

CREATE TABLE IF NOT EXISTS errsentence (
  id TEXT COLLATE NOCASE,
  sentence TEXT,
  errcode TEXT COLLATE NOCASE,
  sDate TEXT,
  upload TEXT,
  essayId TEXT COLLATE NOCASE,
  essaySId TEXT COLLATE NOCASE,
  haveHtm TEXT
);
CREATE INDEX IF NOT EXISTS errsentence_date ON errsentence(sDate);
CREATE INDEX IF NOT EXISTS errsentence_essay ON errsentence(essayId);
CREATE INDEX IF NOT EXISTS errsentence_code ON errsentence(errcode);
CREATE INDEX IF NOT EXISTS errsentence_id ON errsentence(id);

CREATE TABLE IF NOT EXISTS essay (
  essayId TEXT COLLATE NOCASE,
  workId TEXT COLLATE NOCASE,
  quiz TEXT,
  orgEssay TEXT,
  newEssay TEXT,
  upload TEXT,
  finalSet TEXT,
  sDate TEXT
);
CREATE INDEX IF NOT EXISTS essay_id ON essay(essayId);

CREATE TABLE IF NOT EXISTS workRec (
  sDate TEXT,
  chkright TEXT,
  chkwrong TEXT,
  dayFlag TEXT
);

CREATE TABLE IF NOT EXISTS mistakes (
  Errcode TEXT COLLATE NOCASE,
  times INTEGER
);

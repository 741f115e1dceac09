-- The role and database of ornavel's team mode, with only the rights the
-- application needs: connect to its own database and own its own schema
-- (the application creates and upgrades its tables there). It can create
-- no database, no role, and reads nothing else.
--
-- Run once, as the server's administrator:
--   sudo -u postgres psql -f create-role.sql
-- then give the role its password (typed, never on the command line):
--   sudo -u postgres psql -c '\password ornavel'
-- Another role or database name: psql -v role=NAME -v database=NAME -f ...

\set ON_ERROR_STOP on
\if :{?role}
\else
  \set role ornavel
\endif
\if :{?database}
\else
  \set database ornavel
\endif

CREATE ROLE :"role" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS
  NOINHERIT CONNECTION LIMIT 100;
CREATE DATABASE :"database" ENCODING 'UTF8' TEMPLATE template0;
REVOKE ALL ON DATABASE :"database" FROM PUBLIC;
GRANT CONNECT ON DATABASE :"database" TO :"role";

\connect :"database"
-- Nothing in the public schema; the application's tables live in the
-- schema named after the role, which is first in the default search path.
REVOKE ALL ON SCHEMA public FROM PUBLIC;
CREATE SCHEMA :"role" AUTHORIZATION :"role";

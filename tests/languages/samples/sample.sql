-- Customers and their orders.
CREATE TABLE customer (
    id      INTEGER PRIMARY KEY,
    name    VARCHAR(80) NOT NULL,
    balance DECIMAL(10, 2) DEFAULT 0.00
);

/* The best customers,
   by total */
SELECT c.name, SUM(o.total) AS "Total"
  FROM customer c
  JOIN orders o ON o.customer_id = c.id
 WHERE c.name <> 'O''Brien' AND o.total > 1.5e3
 GROUP BY c.name
 ORDER BY 2 DESC;

INSERT INTO note (text) VALUES ('first line
second line'), ('x');
